/*
 * Stands in for the mail side of the shell. Every action appends its name together with the view
 * mode current at that moment, read from the shared HandsetState, so tests can check both the call
 * order and the mode each call ran in. Receiving and sending can be made to throw, and the
 * selected headings come back exactly as set.
 */
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "handset/handset_state.h"
#include "quilvane/errors.h"
#include "shell/mail_screens.h"
#include "view_mode_name.h"

namespace fakes {

// The mail side: records each call with the view mode at that moment.
class FakeMailScreens : public handset::MailScreens {
public:
    // Holds only a reference, so the state must outlive this fake.
    explicit FakeMailScreens(const handset::HandsetState& state) : state_(state) {}

    std::vector<std::string> calls;
    std::optional<handset::MailHeading> received{handset::MailHeading{"PC07", "Hello"}};
    std::optional<handset::MailHeading> sent{handset::MailHeading{"PC09", "Homework"}};
    bool receiveFails = false;
    bool sendFails = false;

    void ShowMailMenu() override { Record("ShowMailMenu"); }
    void ShowComposeView() override { Record("ShowComposeView"); }
    void RefreshAddressesAndReceive() override {
        Record("RefreshAddressesAndReceive");
        // The call is recorded before the throw, so a failed receive still shows in calls.
        if (receiveFails) throw quilvane::IoError("mailbox held by another machine");
    }
    void SendMail() override {
        Record("SendMail");
        if (sendFails) throw quilvane::IoError("sent-mail log held by another machine");
    }
    void HidePhotoPanelsAndKeys() override { Record("HidePhotoPanelsAndKeys"); }
    std::optional<handset::MailHeading> SelectedReceivedMail() override { return received; }
    std::optional<handset::MailHeading> SelectedSentMail() override { return sent; }

private:
    // Entries read as the call name, "@", then the mode's name.
    void Record(const std::string& call) { calls.push_back(call + "@" + fakes::ViewModeName(state_.viewMode)); }
    const handset::HandsetState& state_;
};

}  // namespace fakes
