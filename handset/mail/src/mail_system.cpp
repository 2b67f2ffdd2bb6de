/*
 * Builds the mail store, mailer and views around one inbox, one outbox and one selected photo name
 * held here, then links the mailer back to the views.
 */
#include "mail/mail_system.h"

namespace handset {

MailSystem::MailSystem(HandsetState& state, const HandsetPaths& paths, ActivityLog& log, MailScreen& screen,
                       HandsetScreen& handsetScreen, quilvane::Browser& browser, Camera& camera, quilvane::Clock& clock)
    : store_(paths, state, clock),
      mailer_(store_, inbox_, outbox_, selectedMailPhoto_, state, log, screen),
      views_(mailer_, inbox_, outbox_, selectedMailPhoto_, state, paths, screen, handsetScreen, browser, camera,
             clock) {
    // The mailer holds no views reference, so this callback reaches views_ only when the mailer
    // calls it at the end of a vibration.
    mailer_.SetInboxRebuild([this] { views_.RebuildInbox(); });
}

std::optional<MailHeading> MailSystem::Selected(MailBox box) {
    const int row = views_.SelectedRow(box);
    const MailTable& table = box == MailBox::Inbox ? inbox_ : outbox_;
    // The view's row can fall outside the table, for example -1 when nothing is selected.
    if (row < 0 || row >= table.Count()) return std::nullopt;
    return MailHeading{table.Row(row).party, table.Row(row).subject};
}

}  // namespace handset
