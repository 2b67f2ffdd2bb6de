/*
 * Runs the console's start-up and the menu commands that move or resize the browser. Start checks
 * the working folder before touching anything, derives the folders and shows the main page
 * template. It then checks that start-up's two files can be written before creating the scratch
 * page, and last loads the student-menu selection and regenerates the chat admin script.
 */
#include "console/console_shell.h"

#include "console/chat_admin_script.h"
#include "quilvane/errors.h"
#include "quilvane/start_checks.h"
#include "quilvane/text_file.h"

namespace console {

ConsoleShell::ConsoleShell(ConsoleState& state, quilvane::Browser& browser, ConsoleWindow& window, StudentMenu& menu)
    : state_(state), browser_(browser), window_(window), menu_(menu) {}

void ConsoleShell::Start(const ConsoleEnvironment& env) {
    CheckConsoleFolder(env.workFolder);
    // Placed before the folders are known, at the client width and a fixed height of 450.
    PlaceBrowser(window_.ClientSize().width, 450);
    state_.folders = DeriveConsoleFolders(env.workFolder);
    browser_.Navigate((state_.folders.pages / "admin1.html").Full());
    state_.computerName = env.computerName();
    state_.localIpAddress = env.localIpAddress();
    CheckWritable();
    quilvane::CreateIfMissing(state_.ScratchPage());
    menu_.LoadMenuSelection();
    RegenerateChatAdminScript(state_.folders.data, state_.folders.chatRoot);
}

// What start-up writes, asked before the first of it is written.
void ConsoleShell::CheckWritable() const {
    using Kind = quilvane::WriteTarget::Kind;
    const quilvane::WriteTarget targets[] = {{Kind::File, state_.ScratchPage()},
                                             {Kind::File, ChatAdminScript(state_.folders.data)}};
    if (const std::optional<quilvane::WriteRefusal> refusal = quilvane::FirstRefusedWrite(targets))
        throw quilvane::StartRefused(quilvane::NotWritableMessage(*refusal));
}

void ConsoleShell::BackToMainMenu() {
    window_.ShowMessage(kBackToMenuMessage);
    PlaceBrowser(state_.browserWidth, window_.ClientSize().height);
    // A name relative to the current page, not the full template path Start uses.
    browser_.Navigate("admin1.html");
}

void ConsoleShell::Quit() { window_.Close(); }

void ConsoleShell::ShowVersion() { window_.ShowMessage(kVersionMessage); }

void ConsoleShell::FitBrowserToClient() {
    const auto size = window_.ClientSize();
    PlaceBrowser(size.width, size.height);
}

void ConsoleShell::PlaceBrowser(int width, int height) {
    // Stored for StartPage, which reuses the width.
    state_.browserWidth = width;
    state_.browserHeight = height;
    browser_.Place(0, 0, width, height);
}

}  // namespace console
