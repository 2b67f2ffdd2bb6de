/*
 * Runs console::ConsoleProgram end to end, without a window, as the machine TEACHER working in
 * data/admin of a temporary classroom folder. One test follows start-up to the main page and then
 * the browser's announcement of it. The other reaches history clearing, which asks the fake
 * confirmation first.
 */
#include "console/console_program.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fake_browser.h"
#include "fake_clear_confirmation.h"
#include "fake_clock.h"
#include "fake_console_window.h"
#include "quilvane/paths.h"
#include "temp_folder.h"

namespace {

// The whole console without a window, run from data/admin of a classroom folder on the
// machine TEACHER.
class ConsoleProgramTest : public ::testing::Test {
protected:
    // Start-up needs the main page template, the chat script template with its marker, and the
    // student index page.
    ConsoleProgramTest() {
        folder.WriteText("data/admin/data/admin1.html", "<html>\r\n<body>メインメニュー</body>\r\n</html>\r\n");
        folder.WriteText("data/kyouzai/contents/gurucha/kanri_gurucha0.js", "//quilvaneAdminChatPaths\r\n");
        folder.WriteText("data/index.html", "<html><a>掲示板</a></html>\r\n");
    }

    quilvane::Environment Machine() {
        // The working folder, machine name and address are fixed, so paths and the scratch name
        // TEACHER can be predicted.
        return {folder / "data/admin", [] { return std::string("TEACHER"); }, [] { return std::string("192.168.0.5"); },
                [](int) { return 0; }, clock};
    }

    fakes::TempFolder folder;
    fakes::FakeBrowser browser;
    fakes::FakeConsoleWindow window;
    fakes::FakeClock clock;
    fakes::FakeClearConfirmation confirmation;
    // Declared last, the program is built after the fakes it is given.
    console::ConsoleProgram program{browser, window, confirmation, Machine()};
};

TEST_F(ConsoleProgramTest, StartsUpToTheAdminMainPageWithTheMachineItWasGiven) {
    program.Start();
    const std::string mainPage = folder / "data/admin/data/admin1.html";
    EXPECT_EQ(browser.navigations, std::vector<std::string>{mainPage});
    // Start writes the scratch page as a single CRLF before any page is generated.
    EXPECT_EQ(folder.ReadBytes("data/admin/data/tmpTEACHER.html"), "\r\n");
    EXPECT_TRUE(folder.Exists("data/kyouzai/contents/gurucha/kanri_gurucha.js"));
    EXPECT_TRUE(program.StudentMenu().Shown(console::MenuPair::Board));

    // The browser announces the main page; the console writes it as its own page and goes there.
    program.BeforeNavigate(quilvane::FileUrl(mainPage));
    // The announced main page is rewritten as the scratch page, its lines folded into one, and the
    // browser is sent there.
    EXPECT_EQ(browser.navigations, (std::vector<std::string>{mainPage, folder / "data/admin/data/tmpTEACHER.html"}));
    EXPECT_EQ(folder.ReadText("data/admin/data/tmpTEACHER.html"), "<html><body>メインメニュー</body></html>\r\n");
    EXPECT_EQ(browser.place.width, 1217);
    EXPECT_EQ(browser.place.height, 639);
    EXPECT_FALSE(window.clearButtonVisible);
    EXPECT_TRUE(window.messages.empty());
}

// The clear-history button reaches the clearing of this classroom, which asks first.
TEST_F(ConsoleProgramTest, ClearsTheClassroomItStartedInOnceTheTeacherSaysYes) {
    folder.WriteText("data/log/log_PC01.dat", "PC01,ip,t,掲示板,\r\n");
    folder.WriteText("data/bbs/bbsData.dat", "PC01#c#ip#c#t#c#n#c#m\r\n");
    program.Start();
    // When the teacher declines, nothing is removed. When they accept, the log file is deleted and
    // bbsData.dat is reset to one CRLF. Both clicks ask.
    confirmation.answer = false;
    program.ClearHistory();
    EXPECT_TRUE(folder.Exists("data/log/log_PC01.dat"));
    confirmation.answer = true;
    program.ClearHistory();
    EXPECT_FALSE(folder.Exists("data/log/log_PC01.dat"));
    EXPECT_EQ(folder.ReadBytes("data/bbs/bbsData.dat"), "\r\n");
    EXPECT_EQ(confirmation.asked.size(), 2u);
}

}  // namespace
