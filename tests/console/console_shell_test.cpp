/*
 * Tests console::ConsoleShell start-up and its menu actions with fakes over a temporary classroom
 * folder. Start requests the main page before it reads the machine's identity. It then records the
 * folders, name and address, writes an empty scratch page unless one exists, loads the student
 * menu selection, and rebuilds the chat admin script from its template. Start refuses with
 * StartRefused outside a classroom's data/admin, or when the needed files can't be written, and it
 * then leaves the folder unchanged.
 */
#include <gtest/gtest.h>

#include "console/chat_admin_script.h"
#include "console/console_shell.h"
#include "fake_console_window.h"
#include "fake_student_menu.h"
#include "fake_browser.h"
#include "other_account.h"
#include "quilvane/chat_paths.h"
#include "quilvane/errors.h"
#include "temp_folder.h"

namespace {

using fakes::FakeConsoleWindow;
using fakes::FakeStudentMenu;

const char* kChatFolder = "data/kyouzai/contents/gurucha/";

class ShellTest : public ::testing::Test {
protected:
    ShellTest() {
        dir.MakeFolder("data/admin/data");
        // The marker line sits between two ordinary lines, so the test can see it replaced in
        // place.
        dir.WriteText(std::string(kChatFolder) + "kanri_gurucha0.js",
                      "var a=1;\r\n//quilvaneAdminChatPaths\r\nvar b=2;\r\n");
        env.workFolder = dir / "data/admin";
        // Records how many navigations happened when the name was first read; the start-up test
        // expects exactly one.
        env.computerName = [this] {
            navigationsBeforeIdentity = browser.navigations.size();
            return std::string("TEACHER");
        };
        env.localIpAddress = [] { return std::string("192.168.0.5"); };
    }
    std::string Scratch() { return "data/admin/data/tmpTEACHER.html"; }

    fakes::TempFolder dir;
    console::ConsoleState state;
    fakes::FakeBrowser browser;
    FakeConsoleWindow window;
    FakeStudentMenu menu;
    console::ConsoleEnvironment env;
    // Starts at 99, so a name that is never read fails the check.
    std::size_t navigationsBeforeIdentity = 99;
    console::ConsoleShell shell{state, browser, window, menu};
};

TEST_F(ShellTest, StartRequestsTheMainPageBeforeReadingTheIdentityAndSetsEverythingUp) {
    window.clientSize = {1217, 639};
    // The menu selection is loaded only after the scratch page exists.
    menu.onLoad = [&] { EXPECT_TRUE(dir.Exists(Scratch())); };
    shell.Start(env);
    EXPECT_EQ(browser.navigations, std::vector<std::string>{dir / "data/admin/data/admin1.html"});
    EXPECT_EQ(navigationsBeforeIdentity, 1u);
    EXPECT_EQ(browser.place.width, 1217);
    // The width follows the client area, while start-up fixes the height at 450.
    EXPECT_EQ(browser.place.height, 450);
    EXPECT_EQ(state.folders.data.Root(), dir / "data/");
    EXPECT_EQ(state.computerName, "TEACHER");
    EXPECT_EQ(state.localIpAddress, "192.168.0.5");
    EXPECT_EQ(dir.ReadBytes(Scratch()), "\r\n");
    EXPECT_EQ(menu.loads, 1);
    // The script gains a leading CRLF, and the marker line is replaced by ChatPathLines for the
    // classroom root.
    EXPECT_EQ(dir.ReadText(std::string(kChatFolder) + "kanri_gurucha.js"),
              "\r\nvar a=1;\r\n" + quilvane::ChatPathLines(dir.path()) + "\r\nvar b=2;\r\n");
}

TEST_F(ShellTest, AnExistingScratchPageIsLeftAlone) {
    dir.WriteText(Scratch(), "<html>old</html>\r\n");
    shell.Start(env);
    EXPECT_EQ(dir.ReadText(Scratch()), "<html>old</html>\r\n");
}

// Without a marker, the template is copied after a leading CRLF. With two markers, each is
// replaced.
TEST_F(ShellTest, ChatScriptTemplateWithoutOrWithTwoMarkers) {
    const struct {
        std::string templateText;
        std::string script;
    } cases[] = {
        {"a\r\nb\r\n", "\r\na\r\nb\r\n"},
        {"//quilvaneAdminChatPaths\r\n//quilvaneAdminChatPaths\r\n",
         "\r\n" + quilvane::ChatPathLines(dir.path()) + "\r\n" + quilvane::ChatPathLines(dir.path()) + "\r\n"},
    };
    for (const auto& c : cases) {
        dir.WriteText(std::string(kChatFolder) + "kanri_gurucha0.js", c.templateText);
        console::RegenerateChatAdminScript(quilvane::DataFolder(dir / "data"), dir.path());
        EXPECT_EQ(dir.ReadText(std::string(kChatFolder) + "kanri_gurucha.js"), c.script);
    }
}

TEST_F(ShellTest, AFailingStepEndsStartUpAndLeavesTheLaterStepsUndone) {
    menu.fail = true;
    EXPECT_THROW(shell.Start(env), std::runtime_error);
    // The scratch page is written before the menu fails, and the chat script would come after it,
    // so it is absent.
    EXPECT_TRUE(dir.Exists(Scratch()));
    EXPECT_FALSE(dir.Exists(std::string(kChatFolder) + "kanri_gurucha.js"));

    menu.fail = false;
    std::filesystem::remove(dir / (std::string(kChatFolder) + "kanri_gurucha0.js"));
    // With the chat template removed, start-up throws IoError.
    EXPECT_THROW(shell.Start(env), quilvane::IoError);
}

// Started anywhere but a classroom's data/admin, the console names the folder and what it
// expected there, before it shows or writes anything.
TEST(ShellOutsideAClassroomsAdminFolder, SaysSoAndWritesNothing) {
    // "elsewhere/admin" has a data subfolder but lies outside data/, so only a data/admin with
    // both data/admin/data and data/kyouzai/contents passes.
    const struct {
        const char* workFolder;  // "" for the folder that holds data/, where the handsets run
        const char* removed;
        const char* problem;
    } cases[] = {
        {"", "", "このフォルダの名前が data/admin ではありません"},
        {"data", "", "このフォルダの名前が data/admin ではありません"},
        {"data/admin/data", "", "このフォルダの名前が data/admin ではありません"},
        {"elsewhere/admin", "", "このフォルダの名前が data/admin ではありません"},
        {"data/admin", "data/admin/data", "見つからないもの: data/admin/data"},
        {"data/admin", "data/kyouzai", "見つからないもの: data/kyouzai/contents/"},
    };
    for (const auto& c : cases) {
        fakes::TempFolder dir;
        dir.WriteText("data/admin/data/admin1.html", "<html></html>\r\n");
        dir.WriteText(std::string(kChatFolder) + "kanri_gurucha0.js", "//quilvaneAdminChatPaths\r\n");
        dir.MakeFolder("elsewhere/admin/data");
        if (*c.removed) std::filesystem::remove_all(dir / c.removed);
        const std::string workFolder = *c.workFolder ? dir / c.workFolder : dir.path();
        const auto before = dir.Snapshot();
        console::ConsoleState state;
        fakes::FakeBrowser browser;
        FakeConsoleWindow window;
        FakeStudentMenu menu;
        console::ConsoleEnvironment env{workFolder, [] { return std::string("VM"); },
                                        [] { return std::string("10.0.0.1"); }};
        try {
            console::ConsoleShell(state, browser, window, menu).Start(env);
            ADD_FAILURE() << c.workFolder << ": start-up went on";
        } catch (const quilvane::StartRefused& e) {
            const std::string message = e.what();
            // The message names the working folder on its own line, followed by what was wrong.
            EXPECT_NE(message.find(workFolder + "\n"), std::string::npos) << message;
            EXPECT_NE(message.find(c.problem), std::string::npos) << message;
        }
        EXPECT_TRUE(browser.navigations.empty()) << c.workFolder;
        EXPECT_EQ(menu.loads, 0) << c.workFolder;
        // A snapshot taken before start-up must match afterwards, so nothing was written.
        EXPECT_EQ(dir.Snapshot(), before) << c.workFolder;
    }
}

// A console on an account that may not write its page or the chat script is told so before it
// writes anything: the folder, the file when there is one, and the likely causes.
TEST_F(ShellTest, WithoutTheRightToWriteSaysWhereBeforeWritingAnything) {
    const struct {
        const char* path;  // made read-only
        bool existingFile;
        const char* folderNamed;
    } cases[] = {
        {"data/admin/data", false, "data/admin/data"},
        {"data/admin/data/tmpTEACHER.html", true, "data/admin/data"},
        {"data/kyouzai/contents/gurucha/kanri_gurucha.js", true, "data/kyouzai/contents/gurucha"},
    };
    for (const auto& c : cases) {
        // Permissions are reopened and the scratch page removed for each case, so the previous
        // case's read-only mark and files don't carry over.
        fakes::OpenToEveryone(dir.path());
        std::filesystem::remove(dir / Scratch());
        if (c.existingFile) dir.WriteBytes(c.path, "old");
        fakes::MakeReadOnly(dir / c.path);
        const auto before = dir.Snapshot();
        try {
            // Declared inside the try, it is destroyed before the checks and the cleanup below.
            const fakes::OtherAccount nobody;
            shell.Start(env);
            ADD_FAILURE() << c.path << ": start-up went on";
        } catch (const quilvane::StartRefused& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find("書き込めません: " + dir / c.folderNamed + "\n"), std::string::npos) << message;
            // The message names a file only when the read-only path is an existing file.
            EXPECT_EQ(message.find("書き込めないファイル: " + dir / c.path) != std::string::npos, c.existingFile)
                << message;
            EXPECT_NE(message.find("ログインし直してください"), std::string::npos) << message;
        }
        EXPECT_EQ(menu.loads, 0) << c.path;
        EXPECT_EQ(dir.Snapshot(), before) << c.path;
        fakes::OpenToEveryone(dir.path());
        if (c.existingFile) std::filesystem::remove(dir / c.path);
    }
}

TEST_F(ShellTest, BackToMainMenuTellsFirstThenFillsTheHeightAndAsksForTheMainPage) {
    shell.Start(env);
    window.clientSize = {900, 500};
    // Fitting sets both sides from the client area, 900 by 500.
    shell.FitBrowserToClient();
    EXPECT_EQ(browser.place.width, 900);
    EXPECT_EQ(browser.place.height, 500);
    state.browserHeight = 450;
    browser.navigations.clear();
    // Runs while the message is open, and checks that nothing has been navigated yet, so the
    // notice comes first.
    window.onMessage = [&] { EXPECT_TRUE(browser.navigations.empty()); };
    shell.BackToMainMenu();
    EXPECT_EQ(window.messages, std::vector<std::string>{"メインメニューに戻ります。"});
    EXPECT_EQ(browser.place.width, 900);
    // browserHeight was set to 450 just before, yet the height still fills the client area.
    EXPECT_EQ(browser.place.height, 500);
    ASSERT_EQ(browser.navigations.size(), 1u);
    // The main page is requested by its relative name.
    EXPECT_EQ(browser.navigations[0], "admin1.html");
}

TEST_F(ShellTest, VersionMessageHasFourLinesTheThirdEmpty) {
    shell.ShowVersion();
    ASSERT_EQ(window.messages.size(), 1u);
    const std::string& text = window.messages[0];
    std::vector<std::string> lines;
    std::size_t from = 0;
    // Splits on CRLF; the text after the last break is added as the final line.
    for (auto at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", from)) {
        lines.push_back(text.substr(from, at - from));
        from = at + 2;
    }
    lines.push_back(text.substr(from));
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "クイルベンZER3　管理者用ソフトウェア　");
    // Only the second line's presence is checked, not its content.
    EXPECT_FALSE(lines[1].empty());
    EXPECT_EQ(lines[2], "");
    EXPECT_EQ(lines[3], "　　Version1.00（2014/03/25）");
}

}  // namespace
