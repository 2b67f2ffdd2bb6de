/*
 * Switches the handset's screen area among the web page, the skin panel and the mail screens,
 * recording the current one in state_.viewMode. Each switch toggles the skin and mail panels and
 * either places the browser on screen or parks it, so a parked page survives a mail visit.
 * StepBack and MailKeyAction branch on the recorded mode; mailScreen_ takes the compose texts
 * while mail_ shows the views, sends and receives.
 */
#include "shell/phone_shell.h"

#include <exception>
#include <stdexcept>

#include "handset/screen_area.h"
#include "shell/skin_bitmaps.h"

namespace handset {

PhoneShell::PhoneShell(HandsetState& state, const HandsetPaths& paths, HandsetScreen& screen, MailScreen& mailScreen,
                       quilvane::Browser& browser, MailScreens& mail)
    : state_(state), paths_(paths), screen_(screen), mailScreen_(mailScreen), browser_(browser), mail_(mail) {}

void PhoneShell::ShowBrowser() {
    browser_.Place(screen_area::kLeft, screen_area::kTop, screen_area::kBrowserWidth, screen_area::kBrowserHeight);
}

// Out of sight but alive: the page, typed values and history survive.
void PhoneShell::ParkBrowser() {
    browser_.Place(screen_area::kParkedLeft, screen_area::kTop, screen_area::kBrowserWidth,
                   screen_area::kBrowserHeight);
}

void PhoneShell::ShowWebPage(const std::string& path) {
    // The mode is recorded last, so if Navigate throws, the previous mode stays.
    screen_.ShowSkinPanel(false);
    screen_.ShowMailPanel(false);
    ShowBrowser();
    browser_.Navigate(path);
    state_.viewMode = ViewMode::Web;
}

void PhoneShell::StepBack() {
    // The photo panels and keys are hidden on every step back, whichever mode it leaves.
    mail_.HidePhotoPanelsAndKeys();
    const ViewMode mode = state_.viewMode;
    if (mode == ViewMode::MailMenu) {
        // The page shown before the mail menu comes back as it was, without a reload.
        screen_.ShowSkinPanel(false);
        screen_.ShowMailPanel(false);
        ShowBrowser();
        state_.viewMode = ViewMode::Web;
    } else if (mode == ViewMode::Web) {
        screen_.ShowSkinPanel(true);
        screen_.ShowMailPanel(false);
        ParkBrowser();
        state_.viewMode = ViewMode::SkinPanel;
    } else if (mode == ViewMode::SkinPanel) {
        // Back from the skin panel loads the home page rather than returning to the parked one.
        ShowWebPage(paths_.homePage);
    } else {
        // Received, Sent, Compose and any other mode all go back to the mail menu, with the
        // address box emptied.
        state_.viewMode = ViewMode::MailMenu;
        mailScreen_.SetText(MailWidget::AddressBox, "");
        mail_.ShowMailMenu();
    }
}

void PhoneShell::MailKeyAction() {
    screen_.ShowSkinPanel(false);
    screen_.ShowMailPanel(true);
    // The browser is parked in every mode, even when a branch below returns early with nothing
    // selected.
    ParkBrowser();
    const ViewMode mode = state_.viewMode;
    if (mode == ViewMode::Web || mode == ViewMode::SkinPanel) {
        // The mode is set first: a failing receive leaves the handset in the mail menu.
        state_.viewMode = ViewMode::MailMenu;
        mail_.RefreshAddressesAndReceive();
        mail_.ShowMailMenu();
    } else if (mode == ViewMode::Received) {
        // With nothing selected there is nothing to reply to: stay on the list.
        const auto mail = mail_.SelectedReceivedMail();
        if (!mail) return;
        mail_.ShowComposeView();
        // A reply's subject gains a "Re:" prefix with no space, so "Hello" becomes "Re:Hello"; the
        // address is the sender.
        mailScreen_.SetText(MailWidget::SubjectField, "Re:" + mail->subject);
        state_.viewMode = ViewMode::Compose;
        mailScreen_.SetText(MailWidget::AddressBox, mail->party);
    } else if (mode == ViewMode::Sent) {
        const auto mail = mail_.SelectedSentMail();
        if (!mail) return;
        // Re-editing a sent mail keeps its subject unchanged and addresses it to the original
        // recipient.
        mailScreen_.SetText(MailWidget::SubjectField, mail->subject);
        mail_.ShowComposeView();
        state_.viewMode = ViewMode::Compose;
        mailScreen_.SetText(MailWidget::AddressBox, mail->party);
    } else if (mode == ViewMode::Compose) {
        // A send that fails throws before the menu: the new-mail screen stays.
        mail_.SendMail();
        mail_.ShowMailMenu();
        state_.viewMode = ViewMode::MailMenu;
    }
}

void PhoneShell::PrefillCompose(const std::string& address, const std::string& subject, const std::string& body) {
    screen_.ShowSkinPanel(false);
    screen_.ShowMailPanel(true);
    // Opens the compose view from any mode and overwrites all three fields with the given texts.
    mail_.ShowComposeView();
    ParkBrowser();
    state_.viewMode = ViewMode::Compose;
    mailScreen_.SetText(MailWidget::AddressBox, address);
    mailScreen_.SetText(MailWidget::SubjectField, subject);
    mailScreen_.SetText(MailWidget::BodyField, body);
}

void PhoneShell::HomeKey() { ShowWebPage(paths_.homePage); }

void PhoneShell::SettingsKey() { ShowWebPage(paths_.settingsPage); }

void PhoneShell::BackKey() {
    try {
        // Any std::exception from GoBack falls back to the home page; panels and mode are
        // untouched.
        browser_.GoBack();
    } catch (const std::exception&) {
        browser_.Navigate(paths_.homePage);
    }
}

void PhoneShell::SkinButton(int number) {
    // Buttons count from 1, so button 1 loads SkinBitmaps()[0]; 0 or 10 throws out_of_range before
    // anything loads.
    if (number < 1 || number > kSkinCount) throw std::out_of_range("no skin button " + std::to_string(number));
    screen_.LoadSkin(paths_.data.LoadablePicture(SkinBitmaps()[number - 1].file));
}

}  // namespace handset
