#pragma once
#include "console/admin_page_generator.h"
#include "console/console_shell.h"
#include "console/console_state.h"
#include "console/console_window.h"
#include "console/history_clearing.h"
#include "console/student_menu.h"
#include "quilvane/browser.h"
#include "quilvane/environment.h"

namespace console {

// The console as one object: its state, start-up and buttons, the admin page generator, the
// clearing of the history and the student-menu settings, wired together. The window gives it
// the browser, itself, the confirmation box and the machine's environment, and forwards
// browser events and clicks.
class ConsoleProgram : public quilvane::BrowserEvents {
public:
    ConsoleProgram(quilvane::Browser& browser, ConsoleWindow& window, ClearConfirmation& confirmation,
                   quilvane::Environment environment);

    // Start-up from the environment's folder with its identity; quilvane::StartRefused where the
    // console may not start (ConsoleShell::Start).
    void Start();
    void BackToMainMenu() { shell_.BackToMainMenu(); }
    void ClearHistory() { clearing_.ClearHistory(); }
    void Quit() { shell_.Quit(); }
    void ShowVersion() { shell_.ShowVersion(); }
    void FitBrowserToClient() { shell_.FitBrowserToClient(); }
    // The student-menu panel's buttons.
    StudentMenuSettings& StudentMenu() { return menu_; }

    void BeforeNavigate(const std::string& url) override { generator_.BeforeNavigate(url); }
    void NavigateComplete(const std::string&) override {}

private:
    quilvane::Environment environment_;
    ConsoleState state_;
    StudentMenuSettings menu_;
    HistoryClearing clearing_;
    ConsoleShell shell_;
    AdminPageGenerator generator_;
};

}  // namespace console
