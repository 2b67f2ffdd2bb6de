#pragma once
#include "handset/activity_log.h"
#include "mail/mail_store.h"
#include "mail/mail_table.h"
#include "mail/mail_views.h"
#include "mail/mailer.h"
#include "shell/mail_screens.h"

namespace handset {

// The handset's mail as one part: the tables, the files, sending and receiving, and the
// screens, wired together; the phone shell reaches it as its MailScreens.
class MailSystem : public MailScreens {
public:
    MailSystem(HandsetState& state, const HandsetPaths& paths, ActivityLog& log, MailScreen& screen,
               HandsetScreen& handsetScreen, quilvane::Browser& browser, Camera& camera, quilvane::Clock& clock);

    // The photo the screens last showed or took.
    const std::string& SelectedMailPhoto() const { return selectedMailPhoto_; }
    MailTable& Inbox() { return inbox_; }
    MailTable& Outbox() { return outbox_; }
    MailStore& Store() { return store_; }
    Mailer& Delivery() { return mailer_; }
    MailViews& Views() { return views_; }

    void ShowMailMenu() override { views_.ShowMailMenu(); }
    void ShowComposeView() override { views_.ShowComposeView(); }
    void RefreshAddressesAndReceive() override { mailer_.RefreshAddressesAndReceive(); }
    void SendMail() override { mailer_.SendMail(); }
    void HidePhotoPanelsAndKeys() override { views_.HidePhotoPanelsAndKeys(); }
    std::optional<MailHeading> SelectedReceivedMail() override { return Selected(MailBox::Inbox); }
    std::optional<MailHeading> SelectedSentMail() override { return Selected(MailBox::Outbox); }

private:
    std::optional<MailHeading> Selected(MailBox box);

    MailTable inbox_;
    MailTable outbox_;
    std::string selectedMailPhoto_;
    MailStore store_;
    Mailer mailer_;
    MailViews views_;
};

}  // namespace handset
