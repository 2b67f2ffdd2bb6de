#include "quilvane/class_delivery.h"

#include <cerrno>

#include "quilvane/cp932.h"
#include "quilvane/data_layout.h"
#include "quilvane/descriptor.h"
#include "quilvane/errors.h"
#include "quilvane/file_bounds.h"
#include "quilvane/file_search.h"
#include "quilvane/text_file.h"

namespace quilvane {

namespace {

// The listing gives no names for a folder it cannot read; a delivery must not take such a
// folder for a class without mailboxes. A missing folder holds no mailbox.
void RequireListableFolder(const DataPath& folder) {
    const Descriptor listing(OpenFolderBelow(folder));
    if (!listing && errno != ENOENT) throw IoError(DataIoErrorText("Cannot list folder", folder, errno));
}

}  // namespace

bool WithinMailBound(std::string_view cp932Line) { return cp932Line.size() <= kLongestMail; }

std::string BoundedMailLine(const MailRecord& record) {
    std::string line = FormatMailRecord(record);
    if (!WithinMailBound(ToCp932(line)))
        throw IoError("メールが長すぎるため送りませんでした。送れるのは " + std::to_string(kLongestMail / 1024) +
                      " KB（全角でおよそ " + std::to_string(kLongestMail / 2) + " 文字）までです。");
    return line;
}

ClassDelivery DeliverToEveryMailbox(const DataPath& mailboxes,
                                    const std::function<MailRecord(const std::string& address)>& copyFor) {
    ClassDelivery delivery;
    const std::vector<std::string> entries = FindFiles(mailboxes, layout::kMailboxPattern);
    if (entries.empty()) RequireListableFolder(mailboxes);
    for (const std::string& entry : entries) {
        MailRecord copy = copyFor(AddressOfMailbox(entry));
        const DataPath mailbox = mailboxes / entry;
        std::string line;
        try {
            line = BoundedMailLine(copy);
        } catch (const IoError& e) {
            // Too long a first copy fails the mail before any mailbox has it; a later copy is
            // longer only by its address.
            if (!delivery.lastReached && delivery.missed.empty()) throw;
            delivery.missed += "\n" + mailbox.Full() + ": " + e.what();
            continue;
        }
        try {
            if (!AppendLineIfPresent(mailbox, line)) continue;
        } catch (const IoError& e) {
            delivery.missed += "\n";
            delivery.missed += e.what();
            continue;
        }
        delivery.lastReached = std::move(copy);
    }
    return delivery;
}

}  // namespace quilvane
