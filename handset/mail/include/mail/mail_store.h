#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "handset/handset_paths.h"
#include "handset/handset_state.h"
#include "quilvane/locked_file.h"
#include "quilvane/mail_record.h"
#include "quilvane/date_time.h"

namespace handset {

// The machine's last camera picture.
quilvane::DataPath CameraSnapshotPath(const HandsetPaths& paths);
// A file of the photo store.
quilvane::DataPath MailPhotoPath(const HandsetPaths& paths, const std::string& photoName);

// What the compose screen holds when a mail is sent.
struct OutgoingMail {
    std::string address;  // exactly as typed
    std::string subject;
    std::string body;
    std::optional<std::string> photo;  // the attached photo's name
};

// The records taken out of the own mailbox. When the emptying failed after it had changed the
// file, the records are taken all the same and the failure is reported after their delivery; so
// is what no sender writes and the taking removed unread: a mailbox's part past its bound, and
// lines longer than a mail.
struct TakenMail {
    std::vector<quilvane::MailRecord> records;
    std::optional<std::string> emptyingFailure;
};

// Which rule of the dispatch took the mail.
enum class DeliveryRule { Registration, Direct, Broadcast, Spam, Unknown };

// What became of a mail: the rule that took it, the failure of the sender's own sent-mail
// log when the mail went out but could not be logged there, and for a broadcast that reached
// some mailboxes the ones it could not serve (each reported, but the mail is sent).
struct Delivery {
    DeliveryRule rule = DeliveryRule::Unknown;
    std::optional<std::string> sentLogFailure;
    std::optional<std::string> undelivered;
};

// The first line of the message that names the mailboxes a broadcast did not reach.
inline constexpr const char* kBroadcastUndelivered = "メールは次のメールボックスに届きませんでした。";

// The mail files of the shared folder as one handset sees them: its own mailbox and sent-mail
// log, the other machines' mailboxes, the photo store and the spam list. Every append and the
// emptying of the own mailbox hold the file's exclusive lock, so no record is lost between
// machines.
class MailStore {
public:
    // Name and address are read from the state at each use: start-up sets them later.
    MailStore(const HandsetPaths& paths, const HandsetState& state, quilvane::Clock& clock);

    // Writes the mail's records by the first matching rule (files only; nothing is written for
    // Unknown except the photo copy). A mailbox that is missing, or went while its lock was
    // awaited, is no address. Throws quilvane::IoError when the mail did not go out (a mailbox
    // full or with a second name, a mail longer than kLongestMail, a photo that could not be
    // stored); appends made before stay made. A failure of the own sent-mail log alone comes
    // back in the result.
    Delivery Deliver(const OutgoingMail& mail);

    // Takes at most `room` records out of the own mailbox under its lock: the file is left as
    // its one empty line followed by the records that did not fit. Only whole lines (ending in a
    // line break) are records; a torn last line, left by a sender that died mid-append, stays
    // at the end for the next append to cut. Re-creates a missing mailbox, and replaces one with
    // a second name by a new file of its own holding the same mails.
    // Throws quilvane::IoError with the file unchanged (nothing taken); a record is never left
    // in neither the file nor the result.
    TakenMail TakeMailbox(int room);

    // The addresses of the mailboxes present, in name order.
    std::vector<std::string> Addresses() const;

    // The date-time text of now.
    std::string Now();

private:
    // Copies the camera snapshot into the photo store under `name` unless a file of that name
    // is there; never replaces one. An IoError saying why when the photo is not in the store
    // afterwards (no snapshot, or it could not be copied).
    void StorePhoto(const std::string& name);
    quilvane::DataPath MailboxOf(const std::string& address) const;
    // The own mailbox under its exclusive lock, created when missing, and replaced by a new
    // file holding its mails when it has a second name; what that replacing cut off goes to
    // `reports`.
    std::unique_ptr<quilvane::LockedFile> OpenOwnMailbox(std::vector<std::string>& reports);
    // The report of a mailbox whose part past the records' bound was cut off unread.
    std::string CutReport() const;
    quilvane::MailRecord UserRecord(const OutgoingMail& mail, const std::string& recipient);
    static void AppendToOwn(const quilvane::DataPath& ownFile, const quilvane::MailRecord& record);
    // The sent-mail log's record of a mail that went out, its failure kept.
    Delivery Logged(DeliveryRule rule, const quilvane::MailRecord& record);
    Delivery DeliverSpam(const quilvane::MailRecord& userRecord);
    Delivery DeliverBroadcast(const OutgoingMail& mail, const quilvane::MailRecord& userRecord);

    const HandsetPaths& paths_;
    const HandsetState& state_;
    quilvane::Clock& clock_;
};

}  // namespace handset
