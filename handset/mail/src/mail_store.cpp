#include "mail/mail_store.h"

#include <fcntl.h>
#include <unistd.h>

#include <random>

#include "mail/body_link.h"
#include "quilvane/cp932.h"
#include "quilvane/errors.h"
#include "quilvane/file_search.h"
#include "quilvane/locked_file.h"
#include "quilvane/text_file.h"
#include "quilvane/text_util.h"

namespace handset {

namespace {

constexpr const char* kMailboxFolder = "mail_box/";
constexpr const char* kSpamList = "spam_Mail/spam_Mail.txt";

// Splits raw file bytes into lines (LF or CR LF), keeping each line's bytes as they are.
std::vector<std::string> RawLines(const std::string& bytes) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find('\n', start);
        if (end == std::string::npos) end = bytes.size();
        std::string line = bytes.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

bool WriteNewFile(const std::string& path, const std::string& bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    std::size_t done = 0;
    bool ok = true;
    while (ok && done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0)
            ok = false;
        else
            done += static_cast<std::size_t>(n);
    }
    if (::close(fd) != 0) ok = false;
    if (!ok) ::unlink(path.c_str());
    return ok;
}

}  // namespace

std::string CameraSnapshotPath(const HandsetPaths& paths) {
    return paths.Data("tmp_photo/" + paths.computerName + ".jpg");
}

std::string MailPhotoPath(const HandsetPaths& paths, const std::string& photoName) {
    return paths.Data(kMailPhotoFolder + photoName);
}

MailStore::MailStore(const HandsetPaths& paths, const HandsetState& state, quilvane::Clock& clock)
    : paths_(paths), state_(state), clock_(clock) {}

std::string MailStore::Now() { return quilvane::FormatDateTime(clock_.Now()); }

std::string MailStore::MailboxOf(const std::string& address) const {
    return paths_.Data(std::string(kMailboxFolder) + "log_" + address + ".dat");
}

MailRecord MailStore::UserRecord(const OutgoingMail& mail, const std::string& recipient) {
    // Typed text never carries a token; only the photo token below is the program's.
    MailRecord r{state_.computerName, state_.localIpAddress, Now(),
                 recipient,           mail.subject,          quilvane::DefuseTokens(mail.body)};
    if (mail.photo) r.body += std::string(kPhotoToken) + *mail.photo;
    return r;
}

void MailStore::AppendToOwn(const std::string& ownFile, const MailRecord& record) {
    // The machine's own files come back after the teacher cleared the history.
    quilvane::CreateIfMissing(ownFile);
    quilvane::AppendLine(ownFile, FormatMailRecord(record));
}

DeliveryRule MailStore::Deliver(const OutgoingMail& mail) {
    const MailRecord userRecord = UserRecord(mail, mail.address);
    // The photo goes into the store before the address is looked at.
    if (mail.photo) StorePhoto(*mail.photo);

    const std::string& address = mail.address;
    if (address == kPhotoRegistrationAddress) {
        MailRecord reply{
            std::string(kPhotoRegistrationAddress), state_.localIpAddress, Now(), state_.computerName, "", ""};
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
        AppendToOwn(paths_.sentMailLog, userRecord);
        return DeliveryRule::Registration;
    }
    // An address with a path character never names a mailbox: no file outside the mailbox
    // folder is ever opened.
    if (address.find_first_of("\\/:") == std::string::npos && quilvane::FileExists(MailboxOf(address))) {
        quilvane::AppendLine(MailboxOf(address), FormatMailRecord(userRecord));
        AppendToOwn(paths_.sentMailLog, userRecord);
        return DeliveryRule::Direct;
    }
    if (address == kBroadcastAddress || address == kBroadcastAddressJa) return DeliverBroadcast(mail, userRecord);
    if (address == kSpamAddress) return DeliverSpam(userRecord);
    return DeliveryRule::Unknown;
}

DeliveryRule MailStore::DeliverBroadcast(const OutgoingMail& mail, const MailRecord& userRecord) {
    const std::string folder = paths_.Data(kMailboxFolder);
    std::optional<MailRecord> last;
    for (const std::string& entry : quilvane::FindFiles(folder, "*.dat")) {
        MailRecord copy = UserRecord(mail, AddressOfMailbox(entry));
        quilvane::AppendLine(folder + entry, FormatMailRecord(copy));
        last = std::move(copy);
    }
    AppendToOwn(paths_.sentMailLog, last ? *last : userRecord);
    return DeliveryRule::Broadcast;
}

DeliveryRule MailStore::DeliverSpam(const MailRecord& userRecord) {
    std::optional<MailRecord> last;
    for (const std::string& line : quilvane::ReadLines(paths_.Data(kSpamList))) {
        const std::size_t at = line.find(kRecordSeparator);
        if (at == std::string::npos) continue;
        MailRecord spam{std::string(kSpamAddress), state_.localIpAddress, Now(),
                        state_.computerName,       line.substr(0, at),    line.substr(at + kRecordSeparator.size())};
        AppendToOwn(paths_.mailboxFile, spam);
        last = std::move(spam);
    }
    AppendToOwn(paths_.sentMailLog, last ? *last : userRecord);
    return DeliveryRule::Spam;
}

TakenMail MailStore::TakeMailbox(int room) {
    // Missing means empty: the file comes back as one empty line.
    quilvane::CreateIfMissing(paths_.mailboxFile);
    TakenMail taken;
    // The lock is held from the read to the emptying, and every sender takes it to append,
    // so a record appended meanwhile waits for the lock instead of being wiped.
    quilvane::LockedFile file(paths_.mailboxFile, quilvane::LockedFile::Mode::ReadWrite);
    std::string kept = "\r\n";
    for (const std::string& raw : RawLines(file.ReadAll())) {
        if (raw.find(kRecordSeparator) == std::string::npos) continue;
        if (static_cast<int>(taken.records.size()) < room) {
            taken.records.push_back(*ParseMailRecord(quilvane::FromCp932(raw)));
        } else {
            kept += raw + "\r\n";  // no room in the inbox: it waits for a later receive
        }
    }
    try {
        file.Truncate(kept);
    } catch (const quilvane::IoError& e) {
        // Untouched, the file still holds every record: none is taken. Touched, the file may
        // no longer hold them, so the records read go to the inbox all the same.
        if (!file.ContentChanged()) throw;
        taken.emptyingFailure = e.what();
    }
    return taken;
}

std::vector<std::string> MailStore::Addresses() const {
    std::vector<std::string> addresses;
    for (const std::string& entry : quilvane::FindFiles(paths_.Data(kMailboxFolder), "*.dat"))
        addresses.push_back(AddressOfMailbox(entry));
    return addresses;
}

bool MailStore::StorePhoto(const std::string& name) {
    if (!IsSafePhotoName(name)) return false;
    const std::string target = MailPhotoPath(paths_, name);
    if (quilvane::FileExists(target)) return false;
    std::string bytes;
    try {
        bytes = quilvane::ReadBytes(CameraSnapshotPath(paths_));
    } catch (const quilvane::IoError&) {
        return false;  // no snapshot was ever taken: the mail still names the photo
    }
    // Written under a private name and linked into place, so two senders never overwrite
    // each other's photo.
    const std::string temp =
        paths_.Data(std::string(kMailPhotoFolder) + "." + name + "." + std::to_string(std::random_device{}()) + ".tmp");
    if (!WriteNewFile(temp, bytes)) return false;
    const bool linked = ::link(temp.c_str(), target.c_str()) == 0;
    ::unlink(temp.c_str());
    return linked;
}

}  // namespace handset
