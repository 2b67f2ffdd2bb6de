#pragma once
#include <string>

#include "handset/handset_paths.h"
#include "handset/handset_state.h"
#include "handset/mail_screen.h"
#include "handset/screen.h"
#include "handset/shell_actions.h"
#include "quilvane/browser.h"
#include "shell/mail_screens.h"

namespace handset {

// The phone around the screen: the view-mode state machine (what the screen area shows),
// the keys under and above the screen and the skin buttons.
// Errors (a missing skin, a failed send or receive) leave these handlers to the caller.
class PhoneShell : public ShellActions {
public:
    PhoneShell(HandsetState& state, const HandsetPaths& paths, HandsetScreen& screen, MailScreen& mailScreen,
               quilvane::Browser& browser, MailScreens& mail);

    // One screen back: "もどる" on the mail panel, "メニューを表示" on the skin panel.
    void StepBack() override;
    // The mail key: opens the mail menu, prefills a reply or re-edit, or sends.
    void MailKeyAction() override;
    void PrefillCompose(const std::string& address, const std::string& subject, const std::string& body) override;

    void HomeKey();
    void SettingsKey();
    // History back; with no earlier page the home page instead. Mode and panels stay.
    void BackKey();
    // number 1 .. 9, the skin buttons row by row.
    void SkinButton(int number);

private:
    void ShowBrowser();
    void ParkBrowser();
    void ShowWebPage(const std::string& path);

    HandsetState& state_;
    const HandsetPaths& paths_;
    HandsetScreen& screen_;
    MailScreen& mailScreen_;  // the compose fields
    quilvane::Browser& browser_;
    MailScreens& mail_;
};

}  // namespace handset
