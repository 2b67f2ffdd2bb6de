#pragma once
#include <functional>

#include "handset/activity_log.h"
#include "handset/handset_state.h"
#include "handset/mail_screen.h"
#include "mail/mail_store.h"
#include "mail/mail_table.h"

namespace handset {

// Sending and receiving on behalf of the mail screens, with the 25-second poll, the
// vibration that announces received mail and the send notice.
class Mailer {
public:
    // selectedMailPhoto: the photo a send attaches while the photo panel shows it.
    Mailer(MailStore& store, MailTable& inbox, MailTable& outbox, const std::string& selectedMailPhoto,
           const HandsetState& state, ActivityLog& log, MailScreen& screen);

    // Sends what the compose fields hold (and the attached photo while its panel is shown).
    // Does nothing for an empty address; keeps the fields for an address that reaches no one.
    void SendMail();
    // Moves the records of the own mailbox into the inbox, as many as fit.
    void ReceiveMail();
    // Refills the address list, then receives.
    void RefreshAddressesAndReceive();

    // Every 25 s; a failure to take the mail is reported once, until a poll succeeds again.
    void PollTick();
    void VibrationTick();  // every 30 ms while the window shakes
    void NoticeTick();     // every second while the send notice runs

    bool NoticeRunning() const { return noticeRunning_; }
    // Called when a vibration ends while the received-mail screen is shown.
    void SetInboxRebuild(std::function<void()> rebuild) { rebuildInbox_ = std::move(rebuild); }

    static constexpr int kVibrationTicks = 32;

private:
    static constexpr int kVibrationMs = 30;
    static constexpr int kNoticeMs = 1000;

    void StartVibration();
    // Moves what was taken out of the mailbox into the inbox; its failures come after.
    void Receive(const TakenMail& taken);

    MailStore& store_;
    MailTable& inbox_;
    MailTable& outbox_;
    const std::string& selectedMailPhoto_;
    const HandsetState& state_;
    ActivityLog& log_;
    MailScreen& screen_;
    std::function<void()> rebuildInbox_;
    int vibrationTick_ = 0;
    int noticeTick_ = 0;
    bool vibrating_ = false;
    bool pollFailing_ = false;  // the last poll failed and was reported
    bool noticeRunning_ = false;
    int homeLeft_ = 0;
    int homeTop_ = 0;
};

}  // namespace handset
