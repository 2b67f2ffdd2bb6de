/*
 * Edge cases of the phone shell, each driving one shell action against fake screens, mail and
 * browser and checking the view mode, panel flags, browser placement and recorded mail calls
 * afterwards. It covers reply subjects, reply or re-edit with nothing selected, a failing receive
 * and a failing send, prefilled compose from any mode, the return pages of the skin panel and mail
 * menu, the nine skin buttons and a missing skin file. A last test checks that a window drag keeps
 * its pointer offset until release.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "classroom_skins.h"
#include "fake_browser.h"
#include "fake_handset_screen.h"
#include "fake_mail_screen.h"
#include "fake_mail_screens.h"
#include "quilvane/errors.h"
#include "shell/phone_shell.h"
#include "shell/skin_bitmaps.h"
#include "shell/window_drag.h"
#include "temp_folder.h"

namespace {

using handset::MailWidget;

// Members are initialised in declaration order, so folder_ exists before paths_ reads its path,
// and shell_ is built last, after every collaborator it takes by reference; reordering the fields
// would hand it unbuilt objects.
class PhoneShellTest : public testing::Test {
protected:
    PhoneShellTest()
        : paths_(folder_.path(), "PC01"), mail_(state_), shell_(state_, paths_, screen_, mailScreen_, browser_, mail_) {
        // Known typed texts, so a test can tell an action that rewrote the compose fields from one
        // that left them alone.
        mailScreen_.texts[MailWidget::AddressBox] = "typed@address";
        mailScreen_.texts[MailWidget::SubjectField] = "typed subject";
        mailScreen_.texts[MailWidget::BodyField] = "typed body";
        fakes::FurnishSkins(folder_);
    }

    fakes::TempFolder folder_;
    handset::HandsetState state_;
    handset::HandsetPaths paths_;
    fakes::FakeBrowser browser_;
    fakes::FakeHandsetScreen screen_;
    fakes::FakeMailScreen mailScreen_;
    fakes::FakeMailScreens mail_;
    handset::PhoneShell shell_;
};

// The shell prefixes "Re:" with no space and no check for an existing prefix, so the cases include
// an empty subject and a multibyte one.
TEST_F(PhoneShellTest, ReplySubjectPutsReInFrontOfWhateverWasReceived) {
    const struct {
        std::string received;
        std::string reply;
    } cases[] = {
        {"Hello", "Re:Hello"},
        {"Re:Hello", "Re:Re:Hello"},  // a reply to a reply gets a second one
        {"", "Re:"},
        {"こんにちは", "Re:こんにちは"},
    };
    for (const auto& c : cases) {
        // Each pass resets the mode because the previous reply left the shell in Compose.
        state_.viewMode = handset::ViewMode::Received;
        mail_.received = handset::MailHeading{"PC07", c.received};
        shell_.MailKeyAction();
        EXPECT_EQ(mailScreen_.Text(MailWidget::SubjectField), c.reply) << c.received;
        EXPECT_EQ(state_.viewMode, handset::ViewMode::Compose);
    }
}

// With no selected mail, the mail key on the received or sent list does nothing: same mode, no
// mail call, fields untouched.
TEST_F(PhoneShellTest, ReplyOrReEditWithNothingSelectedStaysOnTheList) {
    mail_.received.reset();
    mail_.sent.reset();
    for (const handset::ViewMode mode : {handset::ViewMode::Received, handset::ViewMode::Sent}) {
        state_.viewMode = mode;
        // Cleared per mode so the second pass checks only its own calls.
        mail_.calls.clear();
        shell_.MailKeyAction();
        EXPECT_EQ(state_.viewMode, mode);
        EXPECT_TRUE(mail_.calls.empty()) << fakes::ViewModeName(mode);
        EXPECT_EQ(mailScreen_.Text(MailWidget::AddressBox), "typed@address");
        EXPECT_EQ(mailScreen_.Text(MailWidget::SubjectField), "typed subject");
    }
}

// The mode changes before the receive, so a failing receive leaves the mail menu's mode
// with the mail panel in its previous layout, and the error goes to the caller.
TEST_F(PhoneShellTest, FailingReceiveLeavesModeMWithTheMailPanelShown) {
    state_.viewMode = handset::ViewMode::Web;
    mail_.receiveFails = true;
    EXPECT_THROW(shell_.MailKeyAction(), quilvane::IoError);
    EXPECT_EQ(state_.viewMode, handset::ViewMode::MailMenu);
    EXPECT_EQ(screen_.mailPanel, true);
    // Left 500 is where the browser is parked beside the mail panel; on screen it sits at 30.
    EXPECT_EQ(browser_.place.left, 500);
    // Each recorded call ends with the mode at the moment it ran, so "@MailMenu" shows the switch
    // came first.
    EXPECT_EQ(mail_.calls, std::vector<std::string>{"RefreshAddressesAndReceive@MailMenu"});
}

// The failed send stays on Compose and keeps what was typed, so the user can retry.
TEST_F(PhoneShellTest, FailingSendKeepsTheNewMailScreen) {
    state_.viewMode = handset::ViewMode::Compose;
    mail_.sendFails = true;
    EXPECT_THROW(shell_.MailKeyAction(), quilvane::IoError);
    EXPECT_EQ(state_.viewMode, handset::ViewMode::Compose);
    EXPECT_EQ(mail_.calls, std::vector<std::string>{"SendMail@Compose"});
    EXPECT_EQ(mailScreen_.Text(MailWidget::AddressBox), "typed@address");
}

TEST_F(PhoneShellTest, PrefillOpensTheFilledNewMailScreenFromAnyMode) {
    for (const handset::ViewMode mode :
         {handset::ViewMode::Web, handset::ViewMode::SkinPanel, handset::ViewMode::MailMenu,
          handset::ViewMode::Received, handset::ViewMode::Sent, handset::ViewMode::Compose}) {
        state_.viewMode = mode;
        mail_.calls.clear();
        // Cleared so that left 500 proves this call placed the browser, not an earlier one.
        browser_.place = {};
        shell_.PrefillCompose("spam_Mail", "会員登録します", "メールを送ります");
        EXPECT_EQ(state_.viewMode, handset::ViewMode::Compose) << fakes::ViewModeName(mode);
        EXPECT_EQ(screen_.skinPanel, false);
        EXPECT_EQ(screen_.mailPanel, true);
        EXPECT_EQ(browser_.place.left, 500);
        // The suffix is the starting mode, so ShowComposeView runs before the mode becomes
        // Compose.
        EXPECT_EQ(mail_.calls, std::vector<std::string>{std::string("ShowComposeView@") + fakes::ViewModeName(mode)});
        EXPECT_EQ(mailScreen_.Text(MailWidget::AddressBox), "spam_Mail");
        EXPECT_EQ(mailScreen_.Text(MailWidget::SubjectField), "会員登録します");
        EXPECT_EQ(mailScreen_.Text(MailWidget::BodyField), "メールを送ります");
    }
}

// The skin panel always leads back to the home page, while the mail menu shows the page
// that was there before, unreloaded.
TEST_F(PhoneShellTest, SkinPanelAndMailMenuReturnToDifferentPages) {
    state_.viewMode = handset::ViewMode::Web;
    // Web to SkinPanel, then back to Web, which navigates home once.
    shell_.StepBack();
    shell_.StepBack();
    EXPECT_EQ(browser_.navigations, std::vector<std::string>{paths_.homePage});

    browser_.navigations.clear();
    // Web to MailMenu and back to Web: no navigation, and the browser returns to left 30.
    shell_.MailKeyAction();
    shell_.StepBack();
    EXPECT_EQ(state_.viewMode, handset::ViewMode::Web);
    EXPECT_TRUE(browser_.navigations.empty());
    EXPECT_EQ(browser_.place.left, 30);
}

TEST_F(PhoneShellTest, SkinButtonsLoadTheNineSkinsRowByRow) {
    // Buttons 1 to 9 load the nine skins in that order, three per row.
    for (int number = 1; number <= 9; ++number) shell_.SkinButton(number);
    const std::string folder = paths_.data.Root() + "body_picture/";
    EXPECT_EQ(screen_.skins, (std::vector<std::string>{
                                 folder + "smartphoneK.bmp", folder + "smartphoneW.bmp", folder + "smartphoneB.bmp",
                                 folder + "smartphoneR.bmp", folder + "smartphoneY.bmp", folder + "smartphoneG.bmp",
                                 folder + "chocolate.bmp", folder + "slaim.bmp", folder + "transparency.bmp"}));
}

TEST_F(PhoneShellTest, MissingSkinFileIsReportedAndTheModeStays) {
    state_.viewMode = handset::ViewMode::SkinPanel;
    screen_.missingSkin = paths_.data.Root() + "body_picture/slaim.bmp";
    // Button 8 maps to the missing file; the throw leaves nothing loaded and the mode unchanged.
    EXPECT_THROW(shell_.SkinButton(8), quilvane::IoError);
    EXPECT_TRUE(screen_.skins.empty());
    EXPECT_EQ(state_.viewMode, handset::ViewMode::SkinPanel);
    // Numbers outside 1 to 9 throw rather than load anything.
    EXPECT_THROW(shell_.SkinButton(0), std::out_of_range);
    EXPECT_THROW(shell_.SkinButton(10), std::out_of_range);
}

TEST(WindowDrag, TheWindowKeepsItsOffsetToThePointerUntilRelease) {
    handset::WindowDrag drag;
    // Follow yields nothing before any press.
    EXPECT_FALSE(drag.Follow(10, 10));
    // The offset is place minus pointer, (488-500, 0-300) = (-12, -300); the pointer (510, 320)
    // then gives (498, 20).
    drag.Press(500, 300, {488, 0});
    EXPECT_EQ(drag.Follow(510, 320), (handset::WindowPlace{498, 20}));
    // No clamping: the pointer at the origin puts the window at negative coordinates.
    EXPECT_EQ(drag.Follow(0, 0), (handset::WindowPlace{-12, -300}));
    drag.Release();
    EXPECT_FALSE(drag.Follow(510, 320));  // released: no drag under way
}

}  // namespace
