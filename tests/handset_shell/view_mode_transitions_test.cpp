// Every row of the view-mode transition table that the shell drives, from every mode it
// names: what the screen area shows afterwards, where the browser went and what the mail
// side was asked to do.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <optional>
#include <string>
#include <vector>

#include "fake_browser.h"
#include "fake_clock.h"
#include "fake_handset_screen.h"
#include "fake_mail_screens.h"
#include "view_mode_name.h"
#include "handset/activity_log.h"
#include "handset/page_context.h"
#include "handset/page_server.h"
#include "shell/phone_shell.h"

namespace {

using handset::HandsetPaths;

enum class Event { StepBack, MailKey, HomeKey, SettingsKey, BackKey, KisekaePage, MailStartPage };
enum class Place { Untouched, OnScreen, Parked };
enum class Panel { Untouched, Shown, Hidden };

using handset::ViewMode;

const ViewMode kAllModes[] = {ViewMode::Web,      ViewMode::SkinPanel, ViewMode::MailMenu,
                              ViewMode::Received, ViewMode::Sent,      ViewMode::Compose};
const ViewMode kMailModes[] = {ViewMode::Received, ViewMode::Sent, ViewMode::Compose};

struct Row {
    std::string name;
    Event event;
    ViewMode from;
    ViewMode to;
    Panel skinPanel;
    Panel mailPanel;
    Place browser;
    std::vector<std::string> navigations;  // "home", "settings" or a URL, in order
    std::vector<std::string> mailCalls;    // with the mode at the moment of the call
    std::optional<std::string> address;    // the address field afterwards, when it matters
    std::optional<std::string> subject;
};

std::vector<Row> TransitionRows() {
    std::vector<Row> rows;
    for (const ViewMode m : kAllModes) {
        const std::string name = fakes::ViewModeName(m);
        rows.push_back({"HomeKey_" + name,
                        Event::HomeKey,
                        m,
                        ViewMode::Web,
                        Panel::Hidden,
                        Panel::Hidden,
                        Place::OnScreen,
                        {"home"},
                        {},
                        "typed@address",
                        "typed subject"});
        rows.push_back({"SettingsKey_" + name,
                        Event::SettingsKey,
                        m,
                        ViewMode::Web,
                        Panel::Hidden,
                        Panel::Hidden,
                        Place::OnScreen,
                        {"settings"},
                        {},
                        {},
                        {}});
        // On a mail screen the parked browser steps back unseen; nothing on screen changes.
        rows.push_back({"BackKey_" + name,
                        Event::BackKey,
                        m,
                        m,
                        Panel::Untouched,
                        Panel::Untouched,
                        Place::Untouched,
                        {},
                        {},
                        "typed@address",
                        {}});
        rows.push_back({"Kisekae_" + name,
                        Event::KisekaePage,
                        m,
                        ViewMode::SkinPanel,
                        Panel::Shown,
                        Panel::Hidden,
                        Place::Parked,
                        {},
                        {"HidePhotoPanelsAndKeys@Web"},
                        {},
                        {}});
    }
    rows.push_back({"StepBack_MailMenu",
                    Event::StepBack,
                    ViewMode::MailMenu,
                    ViewMode::Web,
                    Panel::Hidden,
                    Panel::Hidden,
                    Place::OnScreen,
                    {},
                    {"HidePhotoPanelsAndKeys@MailMenu"},
                    {},
                    {}});
    rows.push_back({"StepBack_Web",
                    Event::StepBack,
                    ViewMode::Web,
                    ViewMode::SkinPanel,
                    Panel::Shown,
                    Panel::Hidden,
                    Place::Parked,
                    {},
                    {"HidePhotoPanelsAndKeys@Web"},
                    {},
                    {}});
    rows.push_back({"StepBack_SkinPanel",
                    Event::StepBack,
                    ViewMode::SkinPanel,
                    ViewMode::Web,
                    Panel::Hidden,
                    Panel::Hidden,
                    Place::OnScreen,
                    {"home"},
                    {"HidePhotoPanelsAndKeys@SkinPanel"},
                    {},
                    {}});
    for (const ViewMode m : kMailModes) {
        const std::string name = fakes::ViewModeName(m);
        rows.push_back({"StepBack_" + name,
                        Event::StepBack,
                        m,
                        ViewMode::MailMenu,
                        Panel::Untouched,
                        Panel::Untouched,
                        Place::Untouched,
                        {},
                        {"HidePhotoPanelsAndKeys@" + name, "ShowMailMenu@MailMenu"},
                        "",
                        "typed subject"});
    }
    for (const ViewMode m : {ViewMode::Web, ViewMode::SkinPanel}) {
        const std::string name = fakes::ViewModeName(m);
        rows.push_back({"MailKey_" + name,
                        Event::MailKey,
                        m,
                        ViewMode::MailMenu,
                        Panel::Hidden,
                        Panel::Shown,
                        Place::Parked,
                        {},
                        {"RefreshAddressesAndReceive@MailMenu", "ShowMailMenu@MailMenu"},
                        "typed@address",
                        {}});
    }
    rows.push_back({"MailKey_Received",
                    Event::MailKey,
                    ViewMode::Received,
                    ViewMode::Compose,
                    Panel::Hidden,
                    Panel::Shown,
                    Place::Parked,
                    {},
                    {"ShowComposeView@Received"},
                    "PC07",
                    "Re:Hello"});
    rows.push_back({"MailKey_Sent",
                    Event::MailKey,
                    ViewMode::Sent,
                    ViewMode::Compose,
                    Panel::Hidden,
                    Panel::Shown,
                    Place::Parked,
                    {},
                    {"ShowComposeView@Sent"},
                    "PC09",
                    "Homework"});
    rows.push_back({"MailKey_Compose",
                    Event::MailKey,
                    ViewMode::Compose,
                    ViewMode::MailMenu,
                    Panel::Hidden,
                    Panel::Shown,
                    Place::Parked,
                    {},
                    {"SendMail@Compose", "ShowMailMenu@Compose"},
                    {},
                    {}});
    rows.push_back({"MailKey_MailMenu",
                    Event::MailKey,
                    ViewMode::MailMenu,
                    ViewMode::MailMenu,
                    Panel::Hidden,
                    Panel::Shown,
                    Place::Parked,
                    {},
                    {},
                    "typed@address",
                    "typed subject"});
    // The mail-start page first sends the browser home, then acts as the mail key.
    rows.push_back({"MailStart_Web",
                    Event::MailStartPage,
                    ViewMode::Web,
                    ViewMode::MailMenu,
                    Panel::Hidden,
                    Panel::Shown,
                    Place::Parked,
                    {"home"},
                    {"RefreshAddressesAndReceive@MailMenu", "ShowMailMenu@MailMenu"},
                    {},
                    {}});
    rows.push_back({"MailStart_SkinPanel",
                    Event::MailStartPage,
                    ViewMode::SkinPanel,
                    ViewMode::MailMenu,
                    Panel::Hidden,
                    Panel::Shown,
                    Place::Parked,
                    {"home"},
                    {"RefreshAddressesAndReceive@MailMenu", "ShowMailMenu@MailMenu"},
                    {},
                    {}});
    rows.push_back({"MailStart_Received",
                    Event::MailStartPage,
                    ViewMode::Received,
                    ViewMode::Compose,
                    Panel::Hidden,
                    Panel::Shown,
                    Place::Parked,
                    {"home"},
                    {"ShowComposeView@Received"},
                    "PC07",
                    "Re:Hello"});
    rows.push_back({"MailStart_Compose",
                    Event::MailStartPage,
                    ViewMode::Compose,
                    ViewMode::MailMenu,
                    Panel::Hidden,
                    Panel::Shown,
                    Place::Parked,
                    {"home"},
                    {"SendMail@Compose", "ShowMailMenu@Compose"},
                    {},
                    {}});
    rows.push_back({"MailStart_Sent",
                    Event::MailStartPage,
                    ViewMode::Sent,
                    ViewMode::Compose,
                    Panel::Hidden,
                    Panel::Shown,
                    Place::Parked,
                    {"home"},
                    {"ShowComposeView@Sent"},
                    "PC09",
                    "Homework"});
    rows.push_back({"MailStart_MailMenu",
                    Event::MailStartPage,
                    ViewMode::MailMenu,
                    ViewMode::MailMenu,
                    Panel::Hidden,
                    Panel::Shown,
                    Place::Parked,
                    {"home"},
                    {},
                    "typed@address",
                    "typed subject"});
    return rows;
}

void PrintTo(const Row& row, std::ostream* out) { *out << row.name; }

class ViewModeTransitions : public testing::TestWithParam<Row> {
protected:
    ViewModeTransitions()
        : paths_("/classroom", "PC01"),
          log_(paths_, state_, clock_),
          context_(state_, paths_, browser_, log_, clock_),
          mail_(state_),
          shell_(state_, paths_, screen_, browser_, mail_),
          server_(context_, shell_) {
        browser_.canGoBack = true;
    }

    void Fire(Event event) {
        const std::string pages = "file://" + paths_.dataDir + "kyouzai/contents/";
        switch (event) {
            case Event::StepBack:
                shell_.StepBack();
                break;
            case Event::MailKey:
                shell_.MailKeyAction();
                break;
            case Event::HomeKey:
                shell_.HomeKey();
                break;
            case Event::SettingsKey:
                shell_.SettingsKey();
                break;
            case Event::BackKey:
                shell_.BackKey();
                break;
            case Event::KisekaePage:
                server_.BeforeNavigate(pages + "kisekae.html");
                break;
            case Event::MailStartPage:
                server_.BeforeNavigate(pages + "MailStart.html");
                break;
        }
    }

    std::string Named(const std::string& target) const {
        if (target == paths_.homePage) return "home";
        if (target == paths_.settingsPage) return "settings";
        return target;
    }

    handset::HandsetState state_;
    HandsetPaths paths_;
    fakes::FakeClock clock_;
    fakes::FakeBrowser browser_;
    handset::ActivityLog log_;
    handset::PageContext context_;
    fakes::FakeHandsetScreen screen_;
    fakes::FakeMailScreens mail_;
    handset::PhoneShell shell_;
    handset::PageServer server_;
};

TEST_P(ViewModeTransitions, LeavesTheScreenAsTheTableSays) {
    const Row& row = GetParam();
    state_.viewMode = row.from;
    const fakes::FakeBrowser::Rect untouched{-1, -1, 0, 0};
    browser_.place = untouched;

    Fire(row.event);

    EXPECT_EQ(state_.viewMode, row.to);
    auto panel = [](const std::optional<bool>& shown) {
        return !shown ? Panel::Untouched : *shown ? Panel::Shown : Panel::Hidden;
    };
    EXPECT_EQ(panel(screen_.skinPanel), row.skinPanel) << "skin panel";
    EXPECT_EQ(panel(screen_.mailPanel), row.mailPanel) << "mail panel";
    switch (row.browser) {
        case Place::Untouched:
            EXPECT_EQ(browser_.place.left, -1);
            break;
        case Place::OnScreen:
            EXPECT_EQ(browser_.place.left, 30);
            EXPECT_EQ(browser_.place.top, 57);
            EXPECT_EQ(browser_.place.width, 343);
            EXPECT_EQ(browser_.place.height, 550);
            break;
        case Place::Parked:
            EXPECT_EQ(browser_.place.left, 500);
            EXPECT_EQ(browser_.place.top, 57);
            break;
    }
    std::vector<std::string> navigations;
    for (const auto& target : browser_.navigations) navigations.push_back(Named(target));
    EXPECT_EQ(navigations, row.navigations);
    EXPECT_EQ(mail_.calls, row.mailCalls);
    if (row.address) {
        EXPECT_EQ(screen_.address, *row.address);
    }
    if (row.subject) {
        EXPECT_EQ(screen_.subject, *row.subject);
    }
}

INSTANTIATE_TEST_SUITE_P(EveryRow, ViewModeTransitions, testing::ValuesIn(TransitionRows()),
                         [](const testing::TestParamInfo<Row>& info) { return info.param.name; });

// The mail-start page sends the browser home before the mail key's work, so a receive that
// fails still leaves the home page behind the mail menu.
TEST_F(ViewModeTransitions, MailStartGoesHomeBeforeAFailingReceive) {
    state_.viewMode = ViewMode::Web;
    mail_.receiveFails = true;
    EXPECT_THROW(Fire(Event::MailStartPage), quilvane::IoError);
    ASSERT_EQ(browser_.navigations.size(), 1u);
    EXPECT_EQ(Named(browser_.navigations[0]), "home");
    EXPECT_EQ(state_.viewMode, ViewMode::MailMenu);
    EXPECT_FALSE(state_.navigationBusy);
}

// The back key steps the browser back and only falls back to the home page without history.
TEST_F(ViewModeTransitions, BackKeyStepsBackInHistoryOrGoesHome) {
    browser_.canGoBack = true;
    shell_.BackKey();
    EXPECT_EQ(browser_.backSteps, 1);
    EXPECT_TRUE(browser_.navigations.empty());

    browser_.canGoBack = false;
    shell_.BackKey();
    EXPECT_EQ(browser_.backSteps, 1);
    ASSERT_EQ(browser_.navigations.size(), 1u);
    EXPECT_EQ(Named(browser_.navigations[0]), "home");
}

// Any error of the back step, not only the missing-history one, sends the browser home.
TEST(BackKey, AnyBrowserErrorFallsBackToTheHomePage) {
    class BrokenBack : public fakes::FakeBrowser {
    public:
        void GoBack() override { throw std::runtime_error("the view is gone"); }
    } browser;
    handset::HandsetState state;
    HandsetPaths paths("/classroom", "PC01");
    fakes::FakeHandsetScreen screen;
    fakes::FakeMailScreens mail(state);
    handset::PhoneShell shell(state, paths, screen, browser, mail);

    shell.BackKey();

    ASSERT_EQ(browser.navigations.size(), 1u);
    EXPECT_EQ(browser.navigations[0], paths.homePage);
}

}  // namespace
