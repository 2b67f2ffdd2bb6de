#include <gtest/gtest.h>

#include "console/chat_admin_script.h"
#include "console/console_shell.h"
#include "fake_console_window.h"
#include "fake_student_menu.h"
#include "fake_browser.h"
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
        dir.WriteText(std::string(kChatFolder) + "kanri_gurucha0.js",
                      "var a=1;\r\n//quilvaneAdminChatPaths\r\nvar b=2;\r\n");
        env.workFolder = dir / "data/admin";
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
    std::size_t navigationsBeforeIdentity = 99;
    console::ConsoleShell shell{state, browser, window, menu};
};

TEST_F(ShellTest, StartRequestsTheMainPageBeforeReadingTheIdentityAndSetsEverythingUp) {
    window.clientSize = {1217, 639};
    menu.onLoad = [&] { EXPECT_TRUE(dir.Exists(Scratch())); };
    shell.Start(env);
    EXPECT_EQ(browser.navigations, std::vector<std::string>{dir / "data/admin/data/admin1.html"});
    EXPECT_EQ(navigationsBeforeIdentity, 1u);
    EXPECT_EQ(browser.place.width, 1217);
    EXPECT_EQ(browser.place.height, 450);
    EXPECT_EQ(state.folders.data.Root(), dir / "data/");
    EXPECT_EQ(state.computerName, "TEACHER");
    EXPECT_EQ(state.localIpAddress, "192.168.0.5");
    EXPECT_EQ(dir.ReadBytes(Scratch()), "\r\n");
    EXPECT_EQ(menu.loads, 1);
    EXPECT_EQ(dir.ReadText(std::string(kChatFolder) + "kanri_gurucha.js"),
              "\r\nvar a=1;\r\n" + quilvane::ChatPathLines(dir.path()) + "\r\nvar b=2;\r\n");
}

TEST_F(ShellTest, AnExistingScratchPageIsLeftAlone) {
    dir.WriteText(Scratch(), "<html>old</html>\r\n");
    shell.Start(env);
    EXPECT_EQ(dir.ReadText(Scratch()), "<html>old</html>\r\n");
}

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
    EXPECT_TRUE(dir.Exists(Scratch()));
    EXPECT_FALSE(dir.Exists(std::string(kChatFolder) + "kanri_gurucha.js"));

    menu.fail = false;
    std::filesystem::remove(dir / (std::string(kChatFolder) + "kanri_gurucha0.js"));
    EXPECT_THROW(shell.Start(env), quilvane::IoError);
}

TEST_F(ShellTest, BackToMainMenuTellsFirstThenFillsTheHeightAndAsksForTheMainPage) {
    shell.Start(env);
    window.clientSize = {900, 500};
    shell.FitBrowserToClient();
    EXPECT_EQ(browser.place.width, 900);
    EXPECT_EQ(browser.place.height, 500);
    state.browserHeight = 450;
    browser.navigations.clear();
    window.onMessage = [&] { EXPECT_TRUE(browser.navigations.empty()); };
    shell.BackToMainMenu();
    EXPECT_EQ(window.messages, std::vector<std::string>{"メインメニューに戻ります。"});
    EXPECT_EQ(browser.place.width, 900);
    EXPECT_EQ(browser.place.height, 500);
    ASSERT_EQ(browser.navigations.size(), 1u);
    EXPECT_EQ(browser.navigations[0], "admin1.html");
}

TEST_F(ShellTest, VersionMessageHasFourLinesTheThirdEmpty) {
    shell.ShowVersion();
    ASSERT_EQ(window.messages.size(), 1u);
    const std::string& text = window.messages[0];
    std::vector<std::string> lines;
    std::size_t from = 0;
    for (auto at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", from)) {
        lines.push_back(text.substr(from, at - from));
        from = at + 2;
    }
    lines.push_back(text.substr(from));
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "クイルベンZER3　管理者用ソフトウェア　");
    EXPECT_FALSE(lines[1].empty());
    EXPECT_EQ(lines[2], "");
    EXPECT_EQ(lines[3], "　　Version1.00（2014/03/25）");
}

}  // namespace
