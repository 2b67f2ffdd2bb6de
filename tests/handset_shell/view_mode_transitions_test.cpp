// Every row of the view-mode transition table, on the handset as the program wires it: each
// row's starting mode is reached as a user reaches it, then one event fires, and the row says
// what the screen area shows afterwards, where the browser went, and what the mail panel
// shows, sends and receives.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "fake_browser.h"
#include "fake_clock.h"
#include "fake_handset_screen.h"
#include "fake_mail_screen.h"
#include "fake_mail_screens.h"
#include "program_handset.h"
#include "quilvane/errors.h"
#include "shell/phone_shell.h"
#include "temp_folder.h"
#include "view_mode_name.h"

namespace {

using handset::MailWidget;
using handset::ViewMode;

enum class Event { StepBack, MailKey, HomeKey, SettingsKey, BackKey, KisekaePage, MailStartPage };
enum class Place { Untouched, OnScreen, Parked };
enum class Panel { Untouched, Shown, Hidden };
// The mail panel's title and list afterwards.
enum class MailView { AsBefore, Menu, Compose };

const ViewMode kAllModes[] = {ViewMode::Web,      ViewMode::SkinPanel, ViewMode::MailMenu,
                              ViewMode::Received, ViewMode::Sent,      ViewMode::Compose};
const ViewMode kMailModes[] = {ViewMode::Received, ViewMode::Sent, ViewMode::Compose};

// What the compose fields hold when the event comes: on the new-mail screen the mail being
// typed, elsewhere one typed earlier and left there (the home key keeps it).
const std::string kTypedAddress = "PC12";
const std::string kTypedSubject = "typed subject";

struct Row {
    std::string name;
    Event event;
    ViewMode from;
    ViewMode to;
    Panel skinPanel = Panel::Untouched;
    Panel mailPanel = Panel::Untouched;
    Place browser = Place::Untouched;
    std::vector<std::string> navigations = {};  // "home", "settings" or a URL, in order
    MailView mailView = MailView::AsBefore;
    bool refreshes = false;                   // the address box lists a classmate new since; waiting mail comes in
    bool sends = false;                       // the typed mail reaches its recipient's mailbox
    bool hidesPhotoAndKeys = false;           // the camera and photo panels, the up and centre keys
    std::optional<std::string> address = {};  // the compose fields afterwards, when they matter
    std::optional<std::string> subject = {};
};

std::vector<Row> TransitionRows() {
    std::vector<Row> rows;
    for (const ViewMode m : kAllModes) {
        const std::string name = fakes::ViewModeName(m);
        rows.push_back({.name = "HomeKey_" + name,
                        .event = Event::HomeKey,
                        .from = m,
                        .to = ViewMode::Web,
                        .skinPanel = Panel::Hidden,
                        .mailPanel = Panel::Hidden,
                        .browser = Place::OnScreen,
                        .navigations = {"home"},
                        .address = kTypedAddress,
                        .subject = kTypedSubject});
        rows.push_back({.name = "SettingsKey_" + name,
                        .event = Event::SettingsKey,
                        .from = m,
                        .to = ViewMode::Web,
                        .skinPanel = Panel::Hidden,
                        .mailPanel = Panel::Hidden,
                        .browser = Place::OnScreen,
                        .navigations = {"settings"}});
        // On a mail screen the parked browser steps back unseen; nothing on screen changes.
        rows.push_back(
            {.name = "BackKey_" + name, .event = Event::BackKey, .from = m, .to = m, .address = kTypedAddress});
        rows.push_back({.name = "Kisekae_" + name,
                        .event = Event::KisekaePage,
                        .from = m,
                        .to = ViewMode::SkinPanel,
                        .skinPanel = Panel::Shown,
                        .mailPanel = Panel::Hidden,
                        .browser = Place::Parked,
                        .hidesPhotoAndKeys = true});
    }
    rows.push_back({.name = "StepBack_MailMenu",
                    .event = Event::StepBack,
                    .from = ViewMode::MailMenu,
                    .to = ViewMode::Web,
                    .skinPanel = Panel::Hidden,
                    .mailPanel = Panel::Hidden,
                    .browser = Place::OnScreen,
                    .hidesPhotoAndKeys = true});
    rows.push_back({.name = "StepBack_Web",
                    .event = Event::StepBack,
                    .from = ViewMode::Web,
                    .to = ViewMode::SkinPanel,
                    .skinPanel = Panel::Shown,
                    .mailPanel = Panel::Hidden,
                    .browser = Place::Parked,
                    .hidesPhotoAndKeys = true});
    rows.push_back({.name = "StepBack_SkinPanel",
                    .event = Event::StepBack,
                    .from = ViewMode::SkinPanel,
                    .to = ViewMode::Web,
                    .skinPanel = Panel::Hidden,
                    .mailPanel = Panel::Hidden,
                    .browser = Place::OnScreen,
                    .navigations = {"home"},
                    .hidesPhotoAndKeys = true});
    // Back to the menu, which puts its panel up again; the address goes, the subject stays.
    for (const ViewMode m : kMailModes) {
        rows.push_back({.name = std::string("StepBack_") + fakes::ViewModeName(m),
                        .event = Event::StepBack,
                        .from = m,
                        .to = ViewMode::MailMenu,
                        .mailPanel = Panel::Shown,
                        .mailView = MailView::Menu,
                        .hidesPhotoAndKeys = true,
                        .address = "",
                        .subject = kTypedSubject});
    }
    const std::size_t firstMailKeyRow = rows.size();
    for (const ViewMode m : {ViewMode::Web, ViewMode::SkinPanel}) {
        rows.push_back({.name = std::string("MailKey_") + fakes::ViewModeName(m),
                        .event = Event::MailKey,
                        .from = m,
                        .to = ViewMode::MailMenu,
                        .skinPanel = Panel::Hidden,
                        .mailPanel = Panel::Shown,
                        .browser = Place::Parked,
                        .mailView = MailView::Menu,
                        .refreshes = true,
                        .address = kTypedAddress});
    }
    // A reply to the selected received mail, a re-edit of the selected sent one.
    rows.push_back({.name = "MailKey_Received",
                    .event = Event::MailKey,
                    .from = ViewMode::Received,
                    .to = ViewMode::Compose,
                    .skinPanel = Panel::Hidden,
                    .mailPanel = Panel::Shown,
                    .browser = Place::Parked,
                    .mailView = MailView::Compose,
                    .address = "PC07",
                    .subject = "Re:Hello"});
    rows.push_back({.name = "MailKey_Sent",
                    .event = Event::MailKey,
                    .from = ViewMode::Sent,
                    .to = ViewMode::Compose,
                    .skinPanel = Panel::Hidden,
                    .mailPanel = Panel::Shown,
                    .browser = Place::Parked,
                    .mailView = MailView::Compose,
                    .address = "PC09",
                    .subject = "Homework"});
    rows.push_back({.name = "MailKey_Compose",
                    .event = Event::MailKey,
                    .from = ViewMode::Compose,
                    .to = ViewMode::MailMenu,
                    .skinPanel = Panel::Hidden,
                    .mailPanel = Panel::Shown,
                    .browser = Place::Parked,
                    .mailView = MailView::Menu,
                    .sends = true,
                    .address = "",
                    .subject = ""});
    rows.push_back({.name = "MailKey_MailMenu",
                    .event = Event::MailKey,
                    .from = ViewMode::MailMenu,
                    .to = ViewMode::MailMenu,
                    .skinPanel = Panel::Hidden,
                    .mailPanel = Panel::Shown,
                    .browser = Place::Parked,
                    .address = kTypedAddress,
                    .subject = kTypedSubject});
    // The mail-start page first sends the browser home, then acts as the mail key.
    const std::size_t lastMailKeyRow = rows.size();
    for (std::size_t k = firstMailKeyRow; k < lastMailKeyRow; ++k) {
        Row row = rows[k];
        row.name.replace(0, std::string("MailKey").size(), "MailStart");
        row.event = Event::MailStartPage;
        row.navigations = {"home"};
        rows.push_back(row);
    }
    return rows;
}

void PrintTo(const Row& row, std::ostream* out) { *out << row.name; }

// The mail panel's title and its list, as the user reads them.
struct MailPanelLook {
    std::string title;
    std::vector<std::string> list;
    bool listShown = false;
    bool operator==(const MailPanelLook&) const = default;
};

void PrintTo(const MailPanelLook& look, std::ostream* out) {
    *out << '"' << look.title << "\" list" << (look.listShown ? "" : " (hidden)") << ':';
    for (const std::string& item : look.list) *out << " \"" << item << '"';
}

const MailWidget kPhotoAndKeys[] = {MailWidget::CameraPanel, MailWidget::PhotoPanel, MailWidget::UpKey,
                                    MailWidget::CenterKey};

// The handset PC01 on a classroom where PC07, PC09 and PC12 have mailboxes, started up: it
// shows its first page, with pages visited before it.
class ViewModeTransitions : public testing::TestWithParam<Row> {
protected:
    ViewModeTransitions() {
        fakes::FurnishForStartUp(folder_);
        for (const std::string classmate : {"PC07", "PC09", "PC12"})
            folder_.WriteText("data/mail_box/log_" + classmate + ".dat", "\r\n");
        handset_.Start();
        handset_.browser.canGoBack = true;
    }

    handset::PhoneShell& Shell() { return handset_.program.Shell(); }
    const handset::HandsetState& State() const { return handset_.State(); }
    fakes::FakeMailScreen& MailPanel() { return handset_.mailScreen; }

    // One helper per mode, each going the way a user goes there.
    void Reach(ViewMode mode) {
        switch (mode) {
            case ViewMode::Web:
                break;  // start-up's first page
            case ViewMode::SkinPanel:
                handset_.Open("kyouzai/contents/kisekae.html");
                break;
            case ViewMode::MailMenu:
                Shell().MailKeyAction();
                break;
            case ViewMode::Received:
                ReachReceived();
                break;
            case ViewMode::Sent:
                ReachSent();
                break;
            case ViewMode::Compose:
                ReachCompose();
                break;
        }
    }
    // PC07's mail arrives with the mail key; the received box shows it, selected.
    void ReachReceived() {
        handset_.MailArrives("PC07", "Hello", "see you");
        Shell().MailKeyAction();
        handset_.ChooseMailItem(0);
        handset_.ChooseMailItem(0);
    }
    // The mail key sends "Homework" to PC09; the sent box shows it, selected.
    void ReachSent() {
        ReachCompose();
        handset_.Type("PC09", "Homework", "page 12");
        Shell().MailKeyAction();
        handset_.ChooseMailItem(1);
        handset_.ChooseMailItem(0);
    }
    void ReachCompose() {
        Shell().MailKeyAction();
        handset_.ChooseMailItem(2);
    }

    // So that a row checks only what its event did.
    void ForgetWhatWasSeen() {
        handset_.browser.navigations.clear();
        handset_.browser.place = {};
        handset_.screen.calls.clear();
        handset_.screen.skinPanel.reset();
        handset_.screen.mailPanel.reset();
    }

    void Fire(Event event) {
        switch (event) {
            case Event::StepBack:
                Shell().StepBack();
                break;
            case Event::MailKey:
                Shell().MailKeyAction();
                break;
            case Event::HomeKey:
                Shell().HomeKey();
                break;
            case Event::SettingsKey:
                Shell().SettingsKey();
                break;
            case Event::BackKey:
                Shell().BackKey();
                break;
            case Event::KisekaePage:
                handset_.Open("kyouzai/contents/kisekae.html");
                break;
            case Event::MailStartPage:
                handset_.Open("kyouzai/contents/MailStart.html");
                break;
        }
    }

    std::vector<std::string> Navigations() const {
        std::vector<std::string> named;
        for (const std::string& target : handset_.browser.navigations) {
            if (target == handset_.Paths().homePage)
                named.push_back("home");
            else if (target == handset_.Paths().settingsPage)
                named.push_back("settings");
            else
                named.push_back(target);
        }
        return named;
    }

    MailPanelLook Look() {
        return {MailPanel().Caption(MailWidget::Title), MailPanel().listItems,
                MailPanel().IsShown(MailWidget::MailList)};
    }
    std::vector<bool> PhotoAndKeysShown() {
        std::vector<bool> shown;
        for (const MailWidget w : kPhotoAndKeys) shown.push_back(MailPanel().IsShown(w));
        return shown;
    }
    std::string Mailbox(const std::string& machine) const {
        return folder_.ReadText("data/mail_box/log_" + machine + ".dat");
    }
    static bool Holds(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

    fakes::TempFolder folder_;
    fakes::FakeClock clock_;
    fakes::ProgramHandset handset_{folder_.path(), "PC01", "192.168.0.11", clock_};
};

TEST_P(ViewModeTransitions, LeavesTheScreenAsTheTableSays) {
    const Row& row = GetParam();
    Reach(row.from);
    ASSERT_EQ(State().viewMode, row.from);
    handset_.Type(kTypedAddress, kTypedSubject, "typed body");
    // Only a refresh lists the classmate who started since, and only a receive takes the
    // mail waiting for this machine.
    folder_.WriteText("data/mail_box/log_PC15.dat", "\r\n");
    handset_.MailArrives("PC09", "Waiting");
    const MailPanelLook lookBefore = Look();
    const std::vector<bool> photoAndKeysBefore = PhotoAndKeysShown();
    ForgetWhatWasSeen();

    Fire(row.event);

    EXPECT_EQ(State().viewMode, row.to);
    auto panel = [](const std::optional<bool>& shown) {
        return !shown ? Panel::Untouched : *shown ? Panel::Shown : Panel::Hidden;
    };
    EXPECT_EQ(panel(handset_.screen.skinPanel), row.skinPanel) << "skin panel";
    EXPECT_EQ(panel(handset_.screen.mailPanel), row.mailPanel) << "mail panel";
    const fakes::FakeBrowser::Rect& place = handset_.browser.place;
    switch (row.browser) {
        case Place::Untouched:
            EXPECT_EQ(place.width, 0) << "the browser was placed";
            break;
        case Place::OnScreen:
            EXPECT_EQ(place.left, 30);
            EXPECT_EQ(place.top, 57);
            EXPECT_EQ(place.width, 343);
            EXPECT_EQ(place.height, 550);
            break;
        case Place::Parked:
            EXPECT_EQ(place.left, 500);
            EXPECT_EQ(place.top, 57);
            break;
    }
    EXPECT_EQ(Navigations(), row.navigations);

    switch (row.mailView) {
        case MailView::AsBefore:
            EXPECT_EQ(Look(), lookBefore);
            break;
        case MailView::Menu:
            EXPECT_EQ(Look(),
                      (MailPanelLook{"メール PC01", {"メール受信 Box", "メール送信 Box", "新規メール作成"}, true}));
            break;
        case MailView::Compose:
            EXPECT_EQ(Look().title, "新規メール作成 PC01");
            EXPECT_FALSE(Look().listShown);
            break;
    }
    if (row.hidesPhotoAndKeys) {
        EXPECT_EQ(PhotoAndKeysShown(), std::vector<bool>(std::size(kPhotoAndKeys), false));
    } else if (row.mailView == MailView::AsBefore) {
        EXPECT_EQ(PhotoAndKeysShown(), photoAndKeysBefore);
    }
    const std::vector<std::string>& addresses = MailPanel().addressItems;
    EXPECT_EQ(std::find(addresses.begin(), addresses.end(), "PC15") != addresses.end(), row.refreshes)
        << "the address box lists the classmate who started since";
    EXPECT_EQ(!Holds(Mailbox("PC01"), "Waiting"), row.refreshes) << "the waiting mail came in";
    EXPECT_EQ(Holds(Mailbox(kTypedAddress), kTypedSubject), row.sends) << "the typed mail reached " << kTypedAddress;

    if (row.address) {
        EXPECT_EQ(MailPanel().Text(MailWidget::AddressBox), *row.address);
    }
    if (row.subject) {
        EXPECT_EQ(MailPanel().Text(MailWidget::SubjectField), *row.subject);
    }
}

INSTANTIATE_TEST_SUITE_P(EveryRow, ViewModeTransitions, testing::ValuesIn(TransitionRows()),
                         [](const testing::TestParamInfo<Row>& info) { return info.param.name; });

// The mail-start page sends the browser home before the mail key's work, so a receive that
// fails still leaves the home page behind the mail menu.
TEST_F(ViewModeTransitions, MailStartGoesHomeBeforeAFailingReceive) {
    // A folder where this machine's mailbox belongs: no receive can read it.
    const std::string mailbox = handset_.Paths().mailboxFile.Full();
    std::filesystem::remove(mailbox);
    std::filesystem::create_directory(mailbox);
    ForgetWhatWasSeen();

    EXPECT_THROW(handset_.Open("kyouzai/contents/MailStart.html"), quilvane::IoError);

    EXPECT_EQ(Navigations(), std::vector<std::string>{"home"});
    EXPECT_EQ(State().viewMode, ViewMode::MailMenu);
    EXPECT_FALSE(State().navigationBusy);
}

// The back key steps the browser back and only falls back to the home page without history.
TEST_F(ViewModeTransitions, BackKeyStepsBackInHistoryOrGoesHome) {
    ForgetWhatWasSeen();
    Shell().BackKey();
    EXPECT_EQ(handset_.browser.backSteps, 1);
    EXPECT_EQ(Navigations(), std::vector<std::string>{});

    handset_.browser.canGoBack = false;
    Shell().BackKey();
    EXPECT_EQ(handset_.browser.backSteps, 1);
    EXPECT_EQ(Navigations(), std::vector<std::string>{"home"});
}

// Any error of the back step, not only the missing-history one, sends the browser home.
TEST(BackKey, AnyBrowserErrorFallsBackToTheHomePage) {
    class BrokenBack : public fakes::FakeBrowser {
    public:
        void GoBack() override { throw std::runtime_error("the view is gone"); }
    } browser;
    handset::HandsetState state;
    handset::HandsetPaths paths("/classroom", "PC01");
    fakes::FakeHandsetScreen screen;
    fakes::FakeMailScreen mailScreen;
    fakes::FakeMailScreens mail(state);
    handset::PhoneShell shell(state, paths, screen, mailScreen, browser, mail);

    shell.BackKey();

    ASSERT_EQ(browser.navigations.size(), 1u);
    EXPECT_EQ(browser.navigations[0], paths.homePage);
}

}  // namespace
