#include "mail/mailer.h"

#include <exception>
#include <string>

#include "quilvane/action_vocabulary.h"
#include "quilvane/errors.h"

namespace handset {

namespace {

namespace v = quilvane::vocabulary;

// Where the window stands at each of the eight steps of a vibration round, relative to its
// home position.
struct Jump {
    int dx, dy;
};
constexpr Jump kJumps[8] = {{15, -15}, {0, 0}, {-15, 15}, {0, 0}, {-15, -15}, {0, 0}, {15, 15}, {0, 0}};

}  // namespace

Mailer::Mailer(MailStore& store, MailTable& inbox, MailTable& outbox, const std::string& selectedMailPhoto,
               const HandsetState& state, ActivityLog& log, MailScreen& screen)
    : store_(store),
      inbox_(inbox),
      outbox_(outbox),
      selectedMailPhoto_(selectedMailPhoto),
      state_(state),
      log_(log),
      screen_(screen) {}

void Mailer::SendMail() {
    // Subject and body as stored: a typed separator or token is defused here, so the outbox
    // row, the mailbox and the sent-mail log all hold the same text.
    OutgoingMail mail{screen_.Text(MailWidget::AddressBox),
                      quilvane::DefuseTokens(screen_.Text(MailWidget::SubjectField)),
                      quilvane::DefuseTokens(screen_.Text(MailWidget::BodyField)), std::nullopt};
    if (mail.address.empty()) return;
    if (screen_.IsShown(MailWidget::PhotoPanel)) mail.photo = selectedMailPhoto_;

    const Delivery delivery = store_.Deliver(mail);
    const DeliveryRule rule = delivery.rule;
    if (rule == DeliveryRule::Unknown) return;  // the fields keep the mail for a later try

    MailRow row{mail.address, store_.Now(), mail.subject, mail.body};
    if (mail.photo && rule != DeliveryRule::Spam) row.body += std::string(quilvane::kPhotoToken) + *mail.photo;
    outbox_.Add(std::move(row));  // a full outbox keeps no row; the mail is sent all the same

    screen_.SetText(MailWidget::AddressBox, "");
    screen_.SetText(MailWidget::SubjectField, "");
    screen_.SetText(MailWidget::BodyField, "");

    noticeTick_ = 0;
    screen_.SetCaption(MailWidget::SendNotice, "メール送信中");
    screen_.SetShown(MailWidget::SendNotice, true);
    screen_.StartNoticeTimer(kNoticeMs);
    noticeRunning_ = true;

    log_.Log(mail.photo && rule != DeliveryRule::Spam ? v::kPhotoMailSent : v::kMailSent, "");
    // The mail went out: only the mailboxes it missed and the missing sent-mail record are
    // reported, so that nobody sends it again to those who have it.
    std::string failures = delivery.undelivered.value_or("");
    if (delivery.sentLogFailure) failures += (failures.empty() ? "" : "\n") + *delivery.sentLogFailure;
    if (!failures.empty()) throw quilvane::IoError(failures);
}

void Mailer::ReceiveMail() { Receive(store_.TakeMailbox(inbox_.Room())); }

void Mailer::Receive(const TakenMail& taken) {
    // The records left the file before anything else happens to them, so a failure below
    // never makes the same mail arrive twice.
    const std::vector<quilvane::MailRecord>& records = taken.records;
    std::exception_ptr firstError;
    if (taken.emptyingFailure) firstError = std::make_exception_ptr(quilvane::IoError(*taken.emptyingFailure));
    if (records.empty()) {
        if (firstError) std::rethrow_exception(firstError);
        return;
    }
    for (const quilvane::MailRecord& r : records) inbox_.Add(MailRow{r.sender, r.dateTime, r.subject, r.body});
    StartVibration();
    for (const quilvane::MailRecord& r : records) {
        try {
            log_.Log(r.body.find(quilvane::kPhotoToken) != std::string::npos ? v::kPhotoMailReceived : v::kMailReceived,
                     "");
        } catch (...) {
            if (!firstError) firstError = std::current_exception();
        }
    }
    if (firstError) std::rethrow_exception(firstError);
}

void Mailer::RefreshAddressesAndReceive() {
    screen_.SetAddressItems(store_.Addresses());
    ReceiveMail();
}

void Mailer::PollTick() {
    // A failure that lasts (a mailbox nobody may read) would otherwise come back every 25 s.
    // What befell the mail taken (removed unread, its logging failed) happens once and is
    // always told, whatever the poll before did.
    TakenMail taken;
    try {
        screen_.SetAddressItems(store_.Addresses());
        taken = store_.TakeMailbox(inbox_.Room());
    } catch (...) {
        if (pollFailing_) return;
        pollFailing_ = true;
        throw;
    }
    pollFailing_ = false;
    Receive(taken);
}

void Mailer::StartVibration() {
    // A vibration that is still running starts again from its first tick around the same home.
    if (!vibrating_) screen_.WindowPosition(homeLeft_, homeTop_);
    vibrationTick_ = 0;
    vibrating_ = true;
    screen_.StartVibrationTimer(kVibrationMs);
}

void Mailer::VibrationTick() {
    if (!vibrating_) return;
    const int k = vibrationTick_ % 8;
    screen_.MoveWindow(homeLeft_ + kJumps[k].dx, homeTop_ + kJumps[k].dy);
    if (k == 0) {
        screen_.SetCaption(MailWidget::SendNotice, "メールを受信しました");
        screen_.SetShown(MailWidget::SendNotice, true);
    }
    if (++vibrationTick_ < kVibrationTicks) return;
    screen_.SetShown(MailWidget::SendNotice, false);
    screen_.StopVibrationTimer();
    vibrating_ = false;
    if (state_.viewMode == ViewMode::Received && rebuildInbox_) rebuildInbox_();
}

void Mailer::NoticeTick() {
    if (!noticeRunning_) return;
    ++noticeTick_;
    if (noticeTick_ == 2) {
        screen_.SetCaption(MailWidget::SendNotice, "送信しました");
    } else if (noticeTick_ > 2) {
        screen_.SetShown(MailWidget::SendNotice, false);
        screen_.StopNoticeTimer();
        noticeRunning_ = false;
    }
}

}  // namespace handset
