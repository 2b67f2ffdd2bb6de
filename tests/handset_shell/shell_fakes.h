/*
 * Fakes for the handset screen and the mail side. FakeScreen stores panel visibility, compose
 * texts and loaded skin paths, and throws for one chosen skin path. FakeMail appends each call
 * with the current view mode, read through a reference to the shared HandsetState. It returns
 * configurable selected mails and throws IoError when a fail flag is set.
 */
#pragma once
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "handset/handset_state.h"
#include "handset/screen.h"
#include "quilvane/errors.h"
#include "shell/mail_screens.h"

namespace shell_fakes {

// The phone's widgets; a panel that was never shown or hidden reads as nullopt.
class FakeScreen : public handset::HandsetScreen {
public:
    // nullopt until first shown or hidden, so a test can tell untouched from hidden.
    std::optional<bool> skinPanel;
    std::optional<bool> mailPanel;
    // Defaults match the typed texts the tests expect to survive.
    std::string address = "typed@address";
    std::string subject = "typed subject";
    std::string body = "typed body";
    std::vector<std::string> skins;    // loaded, in order
    std::string missingSkin;           // loading this path fails

    void ShowSkinPanel(bool shown) override { skinPanel = shown; }
    void ShowMailPanel(bool shown) override { mailPanel = shown; }
    // Photo panels, send label, polling and timers are accepted and ignored.
    void ShowPhotoPanels(bool) override {}
    void ShowMailSendLabel(bool) override {}
    void SetComposeAddress(const std::string& text) override { address = text; }
    void SetComposeSubject(const std::string& text) override { subject = text; }
    void SetComposeBody(const std::string& text) override { body = text; }
    // The throw comes before push_back, so a failed load leaves skins unchanged.
    void LoadSkin(const std::string& path) override {
        if (path == missingSkin) throw quilvane::IoError("cannot read " + path);
        skins.push_back(path);
    }
    void StartMailPoll(int) override {}
    void StopVibrationTimer() override {}
    void StopNoticeTimer() override {}
};

// The mail side: records each call with the view mode at that moment.
class FakeMail : public handset::MailScreens {
public:
    // Keeps only a reference, so the state must outlive this fake.
    explicit FakeMail(const handset::HandsetState& state) : state_(state) {}

    std::vector<std::string> calls;
    // Default selections; reset either one to model nothing selected.
    std::optional<handset::MailHeading> received{handset::MailHeading{"PC07", "Hello"}};
    std::optional<handset::MailHeading> sent{handset::MailHeading{"PC09", "Homework"}};
    bool receiveFails = false;
    bool sendFails = false;

    void ShowMailMenu() override { Record("ShowMailMenu"); }
    void ShowComposeView() override { Record("ShowComposeView"); }
    // Records before throwing, so a failed receive still shows in calls.
    void RefreshAddressesAndReceive() override {
        Record("RefreshAddressesAndReceive");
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
    // For example, a send while composing is logged as "SendMail@Compose".
    void Record(const std::string& call) { calls.push_back(call + "@" + state_.viewMode); }
    const handset::HandsetState& state_;
};

}  // namespace shell_fakes
