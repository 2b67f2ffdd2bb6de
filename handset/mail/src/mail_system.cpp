#include "mail/mail_system.h"

namespace handset {

MailSystem::MailSystem(HandsetState& state, const HandsetPaths& paths, ActivityLog& log, MailScreen& screen,
                       HandsetScreen& handsetScreen, quilvane::Browser& browser, Camera& camera,
                       quilvane::Clock& clock)
    : store_(paths, state, clock),
      mailer_(store_, inbox_, outbox_, state, log, screen),
      views_(mailer_, inbox_, outbox_, state, paths, screen, handsetScreen, browser, camera, clock) {
    mailer_.SetInboxRebuild([this] { views_.RebuildInbox(); });
}

}  // namespace handset
