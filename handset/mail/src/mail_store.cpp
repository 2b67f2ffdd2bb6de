#include "mail/mail_store.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <random>

#include "mail/body_link.h"
#include "quilvane/class_delivery.h"
#include "quilvane/cp932.h"
#include "quilvane/data_layout.h"
#include "quilvane/descriptor.h"
#include "quilvane/errors.h"
#include "quilvane/file_search.h"
#include "quilvane/line_split.h"
#include "quilvane/locked_file.h"
#include "quilvane/paths.h"
#include "quilvane/text_file.h"
#include "quilvane/text_util.h"

namespace handset {

namespace {

namespace layout = quilvane::layout;

bool WriteNewFile(const quilvane::DataPath& path, const std::string& bytes) {
    quilvane::Descriptor fd(quilvane::OpenBelow(path, O_WRONLY | O_CREAT | O_EXCL));
    if (!fd) return false;
    const bool ok = quilvane::WriteAll(fd.Get(), bytes) && fd.Close();
    if (!ok) {
        fd.Reset();
        quilvane::UnlinkBelow(path);
    }
    return ok;
}

}  // namespace

quilvane::DataPath CameraSnapshotPath(const HandsetPaths& paths) {
    return paths.Data(layout::CameraSnapshot(paths.computerName));
}

quilvane::DataPath MailPhotoPath(const HandsetPaths& paths, const std::string& photoName) {
    return paths.Data(layout::MailPhoto(photoName));
}

MailStore::MailStore(const HandsetPaths& paths, const HandsetState& state, quilvane::Clock& clock)
    : paths_(paths), state_(state), clock_(clock) {}

std::string MailStore::Now() { return quilvane::FormatDateTime(clock_.Now()); }

quilvane::DataPath MailStore::MailboxOf(const std::string& address) const {
    return paths_.Data(layout::Mailbox(address));
}

quilvane::MailRecord MailStore::UserRecord(const OutgoingMail& mail, const std::string& recipient) {
    // Typed text never carries a token; only the photo token below is the program's.
    quilvane::MailRecord r{state_.computerName, state_.localIpAddress, Now(),
                           recipient,           mail.subject,          quilvane::DefuseTokens(mail.body)};
    if (mail.photo) r.body += std::string(quilvane::kPhotoToken) + *mail.photo;
    return r;
}

void MailStore::AppendToOwn(const quilvane::DataPath& ownFile, const quilvane::MailRecord& record) {
    // The machine's own files come back after the teacher cleared the history.
    quilvane::AppendLineCreating(ownFile, quilvane::BoundedMailLine(record));
}

Delivery MailStore::Logged(DeliveryRule rule, const quilvane::MailRecord& record) {
    Delivery delivery{rule, std::nullopt, std::nullopt};
    try {
        AppendToOwn(paths_.sentMailLog, record);
    } catch (const quilvane::IoError& e) {
        // The mail is out: reporting the send as failed would invite a second copy.
        delivery.sentLogFailure = e.what();
    }
    return delivery;
}

Delivery MailStore::Deliver(const OutgoingMail& mail) {
    const quilvane::MailRecord userRecord = UserRecord(mail, mail.address);
    // A mail too long for any inbox is refused before anything is written.
    const std::string userLine = quilvane::BoundedMailLine(userRecord);
    // The photo goes into the store before the address is looked at; a mail never names a
    // photo that is not there.
    if (mail.photo) StorePhoto(*mail.photo);

    const std::string& address = mail.address;
    if (address == quilvane::kPhotoRegistrationAddress) {
        quilvane::MailRecord reply{std::string(quilvane::kPhotoRegistrationAddress),
                                   state_.localIpAddress,
                                   Now(),
                                   state_.computerName,
                                   "",
                                   ""};
        if (mail.photo) {
            std::string code = *mail.photo;
            quilvane::ReplaceAll(code, ".jpg", "");
            reply.subject = "写真を登録しました";
            reply.body = "「" + code + "」で写真を登録しました。プロフの作成は" + std::string(kPseudoHostPrefix) +
                         "prof_write.htmlから。下の「表示」をクリックしてください↓";
        } else {
            reply.subject = "写真が送信されませんでした";
            reply.body = "写真が送信されませんでした。\u3000このアドレスに、写真を返信してください。";
        }
        AppendToOwn(paths_.mailboxFile, reply);
        return Logged(DeliveryRule::Registration, userRecord);
    }
    // An address with a path character never names a mailbox: no file outside the mailbox
    // folder is ever opened. Whether the mailbox is there is told by the append itself.
    if (quilvane::IsPlainFileName(address) &&
        quilvane::AppendLineIfPresent(MailboxOf(address), userLine))
        return Logged(DeliveryRule::Direct, userRecord);
    if (address == quilvane::kBroadcastAddress || address == quilvane::kBroadcastAddressJa)
        return DeliverBroadcast(mail, userRecord);
    if (address == quilvane::kSpamAddress) return DeliverSpam(userRecord);
    return {DeliveryRule::Unknown, std::nullopt, std::nullopt};
}

Delivery MailStore::DeliverBroadcast(const OutgoingMail& mail, const quilvane::MailRecord& userRecord) {
    // A mailbox held by another program or not writable does not keep the mail from the rest
    // of the class; the sender is told which ones it missed.
    const quilvane::ClassDelivery sent = quilvane::DeliverToEveryMailbox(
        paths_.Data(layout::kMailboxes), [&](const std::string& address) { return UserRecord(mail, address); });
    const std::string message = kBroadcastUndelivered + sent.missed;
    // Reached no mailbox at all: nothing went out, so the send fails and may simply be tried
    // again without any mailbox getting the mail twice.
    if (!sent.lastReached && !sent.missed.empty()) throw quilvane::IoError(message);
    Delivery delivery = Logged(DeliveryRule::Broadcast, sent.lastReached ? *sent.lastReached : userRecord);
    if (!sent.missed.empty()) delivery.undelivered = message;
    return delivery;
}

Delivery MailStore::DeliverSpam(const quilvane::MailRecord& userRecord) {
    std::optional<quilvane::MailRecord> last;
    for (const std::string& line : quilvane::ReadLines(paths_.Data(layout::kAutoSpamList), quilvane::FileKind::Text)) {
        const std::size_t at = line.find(quilvane::kRecordSeparator);
        if (at == std::string::npos) continue;
        quilvane::MailRecord spam{std::string(quilvane::kSpamAddress),
                                  state_.localIpAddress,
                                  Now(),
                                  state_.computerName,
                                  line.substr(0, at),
                                  line.substr(at + quilvane::kRecordSeparator.size())};
        AppendToOwn(paths_.mailboxFile, spam);
        last = std::move(spam);
    }
    return Logged(DeliveryRule::Spam, last ? *last : userRecord);
}

std::unique_ptr<quilvane::LockedFile> MailStore::OpenOwnMailbox(std::vector<std::string>& reports) {
    using quilvane::LockedFile;
    try {
        return std::make_unique<LockedFile>(paths_.mailboxFile, LockedFile::Mode::Overwrite);
    } catch (const quilvane::LinkRefused&) {
        // A second name (a hard link a pupil made) keeps every sender out: a new mailbox of the
        // machine's own, holding the same mails, takes its place. A symbolic link stays refused.
        quilvane::ReplaceSecondNamed(paths_.mailboxFile, quilvane::FileKind::Records,
                                     [&](const std::string& bytes, bool more) {
                                         if (more) reports.push_back(CutReport());
                                         return bytes;
                                     });
    }
    return std::make_unique<LockedFile>(paths_.mailboxFile, LockedFile::Mode::Overwrite);
}

std::string MailStore::CutReport() const {
    return "Mailbox " + paths_.mailboxFile.Full() + " was larger than " +
           std::to_string(quilvane::BoundOf(quilvane::FileKind::Records).bytes / quilvane::kMiB) +
           " MB: what lay past that was removed unread";
}

TakenMail MailStore::TakeMailbox(int room) {
    TakenMail taken;
    std::vector<std::string> reports;
    // The lock is held from the read to the emptying, and every sender takes it to append,
    // so a record appended meanwhile waits for the lock instead of being wiped. Missing means
    // empty: the file is created under the same lock and comes back as one empty line, so a
    // clearing at any moment never fails the poll.
    const std::unique_ptr<quilvane::LockedFile> file = OpenOwnMailbox(reports);
    std::string kept = "\r\n";
    // No sender writes past the bound, nor a line longer than a mail: a mailbox that holds
    // either was planted. It is taken up to the bound, the rest cut off and reported: refusing
    // it would fail every poll for ever.
    bool more = false;
    const std::string bytes = file->ReadHead(quilvane::FileKind::Records, more);
    std::size_t overlong = 0;
    const std::string_view torn = quilvane::ForEachEndedLine(bytes, [&](std::string_view raw) {
        if (raw.find(quilvane::kRecordSeparator) == std::string_view::npos) return;
        if (!quilvane::WithinMailBound(raw)) {
            ++overlong;
        } else if (static_cast<int>(taken.records.size()) < room) {
            taken.records.push_back(*quilvane::ParseMailRecord(quilvane::FromCp932(raw)));
        } else {
            kept += raw;  // no room in the inbox: it waits for a later receive
            kept += "\r\n";
        }
    });
    // A dead sender's torn line is no mail: left at the end, the next append cuts it. No append
    // cuts one longer than any line.
    if (more) {
        reports.push_back(CutReport());
    } else if (torn.size() > quilvane::kLongestLine + 1) {
        ++overlong;
    } else {
        kept += torn;
    }
    if (overlong > 0)
        reports.push_back("Mailbox " + paths_.mailboxFile.Full() + " held " + std::to_string(overlong) +
                          " line(s) longer than a mail may be (" + std::to_string(quilvane::kLongestMail / 1024) +
                          " KB): removed unread");
    try {
        file->Truncate(kept);
    } catch (const quilvane::IoError& e) {
        // Untouched, the file still holds every record: none is taken. Touched, the file may
        // no longer hold them, so the records read go to the inbox all the same.
        if (!file->ContentChanged()) throw;
        reports.insert(reports.begin(), e.what());
    }
    for (const std::string& report : reports)
        taken.emptyingFailure = taken.emptyingFailure ? *taken.emptyingFailure + "\n" + report : report;
    return taken;
}

std::vector<std::string> MailStore::Addresses() const {
    std::vector<std::string> addresses;
    for (const std::string& entry : quilvane::FindFiles(paths_.Data(layout::kMailboxes), layout::kMailboxPattern))
        addresses.push_back(quilvane::AddressOfMailbox(entry));
    return addresses;
}

void MailStore::StorePhoto(const std::string& name) {
    const std::string failed = "写真を保存できなかったため、メールを送りませんでした。";
    if (!quilvane::IsPlainFileName(name)) throw quilvane::IoError(failed + "\n写真の名前 " + name + " は使えません");
    const quilvane::DataPath target = MailPhotoPath(paths_, name);
    if (quilvane::FactsOf(target)) return;  // stored by an earlier mail: never replaced
    std::string bytes;
    try {
        bytes = quilvane::ReadBytes(CameraSnapshotPath(paths_), quilvane::FileKind::Snapshot);
    } catch (const quilvane::IoError& e) {
        throw quilvane::IoError(failed + "\n" + e.what());
    }
    // Written under a private name and linked into place, so two senders never overwrite
    // each other's photo.
    const quilvane::DataPath temp =
        target.Folder() / ("." + name + "." + std::to_string(std::random_device{}()) + ".tmp");
    if (!WriteNewFile(temp, bytes))
        throw quilvane::IoError(failed + "\n" + quilvane::DataIoErrorText("Cannot write file", temp, errno));
    const int linked = quilvane::LinkBelow(temp, target) == 0 ? 0 : errno;
    quilvane::UnlinkBelow(temp);
    // Another sender of the same photo may have stored it first.
    if (linked != 0 && !(linked == EEXIST && quilvane::FactsOf(target)))
        throw quilvane::IoError(failed + "\n" + quilvane::DataIoErrorText("Cannot create file", target, linked));
}

}  // namespace handset
