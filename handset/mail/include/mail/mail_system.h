#pragma once
#include "handset/activity_log.h"
#include "mail/mail_store.h"
#include "mail/mail_table.h"
#include "mail/mail_views.h"
#include "mail/mailer.h"

namespace handset {

// The handset's mail as one part: the tables, the files, sending and receiving, and the
// screens, wired together.
class MailSystem {
public:
    MailSystem(HandsetState& state, const HandsetPaths& paths, ActivityLog& log, MailScreen& screen,
               HandsetScreen& handsetScreen, quilvane::Browser& browser, Camera& camera, quilvane::Clock& clock);

    MailTable& Inbox() { return inbox_; }
    MailTable& Outbox() { return outbox_; }
    MailStore& Store() { return store_; }
    Mailer& Delivery() { return mailer_; }
    MailViews& Views() { return views_; }

private:
    MailTable inbox_;
    MailTable outbox_;
    MailStore store_;
    Mailer mailer_;
    MailViews views_;
};

}  // namespace handset
