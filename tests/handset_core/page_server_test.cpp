/*
 * Checks PageServer's two browser hooks. BeforeNavigate recognises local action pages by folder
 * and file name and runs the action registered for that page. It uses state.navigationBusy so that
 * a page an action shows does not start that action again. NavigateComplete clears the flag for
 * generated pages, runs hooks registered for a page, logs study pages and opens the compose screen
 * through the shell for some lesson pages. Most tests register recorders that only note which
 * action ran.
 */
#include "handset/page_server.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "fake_browser.h"
#include "fake_clock.h"
#include "fake_shell_actions.h"
#include "temp_folder.h"

using handset::ActionPage;
using handset::PageArea;

namespace {

class PageServerTest : public ::testing::Test {
protected:
    PageServerTest() {
        folder.MakeFolder("data/log");
        folder.MakeFolder("data/bbs");
        state.computerName = "PC01";
        state.localIpAddress = "10.0.0.5";
    }

    // Pages are given as file URLs under the data root.
    std::string Url(const std::string& relative) const { return "file://" + paths.data.Root() + relative; }

    // Registers every action as a recorder; the board behaves like a real generated page.
    void RegisterRecorders() {
        // Each recorder appends its page's enum value, so ran shows which actions ran and in what
        // order; values below 2 get no recorder.
        for (int i = 2; i < handset::kActionPageCount; ++i) {
            const auto page = static_cast<ActionPage>(i);
            server.SetAction(page, [this, i](handset::PageContext&) { ran.push_back(i); });
        }
    }

    std::string LogText() const { return folder.ReadText("data/log/log_PC01.dat"); }

    fakes::TempFolder folder;
    handset::HandsetState state;
    handset::HandsetPaths paths{folder.path(), "PC01"};
    fakes::FakeBrowser browser;
    fakes::FakeClock clock;
    handset::ActivityLog log{paths, state, clock};
    handset::PageContext context{state, paths, browser, log, clock};
    fakes::FakeShellActions shell;
    handset::PageServer server{context, shell, state, paths};
    std::vector<int> ran;
};

struct RecognitionCase {
    const char* relativeUrl;
    ActionPage expected;
};

// ProfView covers any profile page under prof_html, and both adult pages share one action.
TEST_F(PageServerTest, EachActionPageRunsOnlyItsOwnAction) {
    const RecognitionCase cases[] = {
        {"prof/prof_write.html", ActionPage::ProfWrite},
        {"prof/prof_new2.html", ActionPage::ProfNew2},
        {"prof/prof_new3.html", ActionPage::ProfNew3},
        {"prof/prof_list.html", ActionPage::ProfList},
        {"prof/prof_best.html", ActionPage::ProfBest},
        {"prof_html/101010PC02.html", ActionPage::ProfView},
        {"prof/prof_editlist.html", ActionPage::ProfEditList},
        {"prof/prof_password.html", ActionPage::ProfPassword},
        {"prof/prof_edit2.html", ActionPage::ProfEdit2},
        {"prof/prof_edit4.html", ActionPage::ProfEdit4},
        {"prof/prof_edit5.html", ActionPage::ProfEdit5},
        {"prof/prof_deletelist.html", ActionPage::ProfDeleteList},
        {"prof/prof_delete_password.html", ActionPage::ProfDeletePassword},
        {"prof/prof_delete2.html", ActionPage::ProfDelete2},
        {"prof/prof_search2.html", ActionPage::ProfSearch2},
        {"fortune/fortune12.html", ActionPage::Fortune12},
        {"fortune/fortune22.html", ActionPage::Fortune22},
        {"fortune/fortune32.html", ActionPage::Fortune32},
        {"fortune/fortune42.html", ActionPage::Fortune42},
        {"fortune/fortune52.html", ActionPage::Fortune52},
        {"bbs/bbs.html", ActionPage::Board},
        {"risk/adult21.html", ActionPage::Adult},
        {"risk/adult22.html", ActionPage::Adult},
        {"risk/meet21.html", ActionPage::Meet},
        {"price/price.html", ActionPage::Price},
        {"number/number.html", ActionPage::Number},
    };
    RegisterRecorders();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.relativeUrl);
        ran.clear();
        // Cleared before each case so that a flag left set by an earlier case cannot make the
        // server skip this one.
        state.navigationBusy = false;
        server.BeforeNavigate(Url(c.relativeUrl));
        EXPECT_EQ(ran, std::vector<int>{static_cast<int>(c.expected)});
    }
}

TEST_F(PageServerTest, NameAtFirstPositionOrInOtherCaseIsNotRecognised) {
    RegisterRecorders();
    // A bare name without its folder, and a name in another case, are not matched.
    for (const char* url : {"bbs.html", "/d/data/bbs/BBS.HTML", "/d/data/bbs/Bbs.html"}) {
        server.BeforeNavigate(url);
        EXPECT_TRUE(ran.empty()) << url;
    }
    // ran was not cleared above, so a count of one shows that the three earlier URLs ran nothing.
    server.BeforeNavigate("/d/data/bbs/bbs.html");  // a plain local path counts as local
    EXPECT_EQ(ran.size(), 1u);
}

TEST_F(PageServerTest, RemotePagesNeverRunActions) {
    RegisterRecorders();
    server.BeforeNavigate("http://example.com/bbs/bbs.html");
    // An action page's name in a remote path or query runs nothing and does not set the flag.
    server.BeforeNavigate("https://example.com/risk/adult21.html?x=price.html");
    EXPECT_TRUE(ran.empty());
    EXPECT_FALSE(state.navigationBusy);
}

TEST_F(PageServerTest, ReEditLinkCountsTheViewAndThenOpensThePasswordPage) {
    RegisterRecorders();
    // A profile page name with prof_password.html appended matches both: the view action runs
    // first, then the password page's action.
    server.BeforeNavigate(Url("prof_html/101010PC02prof_password.html"));
    EXPECT_EQ(ran,
              (std::vector<int>{static_cast<int>(ActionPage::ProfView), static_cast<int>(ActionPage::ProfPassword)}));
}

TEST_F(PageServerTest, BusyFlagSkipsTestingActionsButNotSetOnlyOnes) {
    RegisterRecorders();
    // While the flag is set the board and fortune actions are skipped, but the delete-password
    // action still runs.
    state.navigationBusy = true;
    server.BeforeNavigate(Url("bbs/bbs.html"));
    server.BeforeNavigate(Url("fortune/fortune12.html"));
    EXPECT_TRUE(ran.empty());
    server.BeforeNavigate(Url("prof/prof_delete_password.html"));
    EXPECT_EQ(ran, std::vector<int>{static_cast<int>(ActionPage::ProfDeletePassword)});
}

TEST_F(PageServerTest, ListAndSearchActionsClearTheFlagAfterSendingTheBrowser) {
    RegisterRecorders();
    for (const char* page : {"prof/prof_editlist.html", "prof/prof_deletelist.html", "prof/prof_search2.html"}) {
        server.BeforeNavigate(Url(page));
        EXPECT_FALSE(state.navigationBusy) << page;
    }
    EXPECT_EQ(ran.size(), 3u);
}

TEST_F(PageServerTest, BoardRoundTripKeepsTheGeneratedPageFromRunningTheActionAgain) {
    int boardRuns = 0;
    server.SetAction(ActionPage::Board, [&](handset::PageContext& ctx) {
        ++boardRuns;
        // Shows the board's scratch page, as a real board action does, and that sets the flag.
        ctx.ShowPage(paths.ScratchPage(PageArea::Board).Full());
    });
    server.BeforeNavigate(Url("bbs/bbs.html"));
    ASSERT_EQ(browser.navigations, std::vector<std::string>{paths.ScratchPage(PageArea::Board).Full()});
    // The generated page's own name ends in the action's name.
    server.BeforeNavigate("file://" + browser.navigations.back());
    // The flag set by ShowPage makes the server skip the board action for its own generated page.
    EXPECT_EQ(boardRuns, 1);
    EXPECT_TRUE(state.navigationBusy);
    // Completing the generated page clears the flag, so the next visit to the board runs the
    // action again.
    server.NavigateComplete("file://" + browser.navigations.back());
    EXPECT_FALSE(state.navigationBusy);
    server.BeforeNavigate(Url("bbs/bbs.html"));
    EXPECT_EQ(boardRuns, 2);
}

TEST_F(PageServerTest, FailureBeforeNavigationFreesTheServerAndStopsLaterTests) {
    server.SetAction(ActionPage::ProfView, [](handset::PageContext&) { throw std::runtime_error("template missing"); });
    bool passwordRan = false;
    server.SetAction(ActionPage::ProfPassword, [&](handset::PageContext&) { passwordRan = true; });
    // The view action throws, so the exception propagates, the flag is cleared and the password
    // half of the re-edit link never runs.
    EXPECT_THROW(server.BeforeNavigate(Url("prof_html/1PC02prof_password.html")), std::runtime_error);
    EXPECT_FALSE(state.navigationBusy);
    EXPECT_FALSE(passwordRan);
}

TEST_F(PageServerTest, FailureAfterNavigationLeavesTheFlagForTheCompletion) {
    server.SetAction(ActionPage::Price, [](handset::PageContext& ctx) {
        ctx.ShowPage("/somewhere/tmpPC01price.html");
        throw std::runtime_error("log missing");
    });
    // The page was already sent, so the flag stays set until NavigateComplete for that page clears
    // it.
    EXPECT_THROW(server.BeforeNavigate(Url("price/price.html")), std::runtime_error);
    EXPECT_TRUE(state.navigationBusy);
}

TEST_F(PageServerTest, UnregisteredActionPagesAreLeftAlone) {
    // With no action registered, nothing is shown and the flag is not set.
    server.BeforeNavigate(Url("prof/prof_list.html"));
    EXPECT_FALSE(state.navigationBusy);
    EXPECT_TRUE(browser.navigations.empty());
}

TEST_F(PageServerTest, SkinPageOpensThePanelFromAnyModeWithoutTouchingTheFlag) {
    state.viewMode = handset::ViewMode::Received;
    state.navigationBusy = true;
    // kisekae.html switches viewMode from Received to Web and asks the shell to step back, while
    // the flag stays set.
    server.BeforeNavigate(Url("kyouzai/contents/kisekae.html"));
    EXPECT_EQ(state.viewMode, handset::ViewMode::Web);
    EXPECT_EQ(shell.calls, std::vector<std::string>{"StepBack"});
    EXPECT_TRUE(state.navigationBusy);
}

TEST_F(PageServerTest, MailStartShowsTheHomePageAndOpensTheMailMenu) {
    // MailStart.html shows the home page, opens the mail menu through the shell and leaves the
    // flag clear.
    server.BeforeNavigate(Url("kyouzai/contents/MailStart.html"));
    EXPECT_EQ(browser.navigations, std::vector<std::string>{paths.homePage});
    EXPECT_EQ(shell.calls, std::vector<std::string>{"MailKeyAction"});
    EXPECT_FALSE(state.navigationBusy);
}

TEST_F(PageServerTest, CompletionClearsTheFlagPerArea) {
    // Completion clears the flag for each area's scratch page and for index.html, but not for
    // pages under kyouzai/contents.
    const struct {
        const char* url;
        bool clears;
    } cases[] = {
        {"prof/tmpPC01.html", true},
        {"fortune/tmpPC01fortune.html", true},
        {"bbs/tmpPC01bbs.html", true},
        {"risk/tmpPC01risk.html", true},
        {"price/tmpPC01price.html", true},
        {"number/tmpPC01number.html", true},
        {"index.html", true},
        {"kyouzai/contents/index_s.html", false},
        {"kyouzai/contents/lesson1.html", false},
    };
    for (const auto& c : cases) {
        state.navigationBusy = true;
        server.NavigateComplete(Url(c.url));
        EXPECT_EQ(state.navigationBusy, !c.clears) << c.url;
    }
}

// A part's own state that a page resets (the board form by the students' menu) is reset only
// when that page completes.
TEST_F(PageServerTest, ACompletionHookRunsOnlyForItsPage) {
    int resets = 0;
    // The hook is registered for index.html under the data root; completing paths.homePage does
    // not run it.
    server.WhenCompleted("index.html", [&] { ++resets; });
    server.NavigateComplete(paths.homePage);
    EXPECT_EQ(resets, 0);
    server.NavigateComplete(Url("index.html"));
    EXPECT_EQ(resets, 1);
}

TEST_F(PageServerTest, StudyPagesAreLoggedWithTheirAction) {
    // Each known study page adds a log line whose activity column is the page's title and whose
    // detail is empty; the new log starts with a CRLF.
    server.NavigateComplete(Url("study/keisan2.html"));
    server.NavigateComplete(Url("study/rekisi1.html"));
    EXPECT_EQ(LogText(),
              "\r\n"
              "PC01,10.0.0.5,2026/12/17 9:05:07,計算パズル　初級,\r\n"
              "PC01,10.0.0.5,2026/12/17 9:05:07,中学校歴史（古代～江戸）,\r\n");
}

TEST_F(PageServerTest, UnknownStudyPageLogsNothing) {
    // An unknown study page writes nothing, not even an empty log file.
    server.NavigateComplete(Url("study/menu.html"));
    EXPECT_FALSE(folder.Exists("data/log/log_PC01.dat"));
}

TEST_F(PageServerTest, SpamRegistrationPageOpensComposeAndLogsTheRegistration) {
    // The browser is placed on the page whose completion is reported.
    browser.location = Url("risk/send_spam_mail2.html");
    state.navigationBusy = true;
    server.NavigateComplete(Url("risk/send_spam_mail2.html"));
    // The shell prefills the compose screen with address, subject and body, recorded joined by |.
    // The flag is cleared and the registration is logged.
    EXPECT_EQ(shell.calls, std::vector<std::string>{"Prefill:spam_Mail|会員登録します|メールを送ります"});
    EXPECT_FALSE(state.navigationBusy);
    EXPECT_EQ(LogText(), "\r\nPC01,10.0.0.5,2026/12/17 9:05:07,無料会員登録,登録した\r\n");
}

TEST_F(PageServerTest, PhotoLessonOpensComposeForThePhotoAddress) {
    browser.location = Url("kyouzai/contents/send_photo_mail.html");
    // The photo lesson does the same with the photo address.
    server.NavigateComplete(browser.location);
    EXPECT_EQ(shell.calls,
              std::vector<std::string>{"Prefill:send_Photo_Mail|プロフに写真を登録|「カメラ」で「撮影」してください"});
}

}  // namespace
