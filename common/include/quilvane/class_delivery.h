#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "quilvane/data_folder.h"
#include "quilvane/mail_record.h"

namespace quilvane {

// The mail's line (FormatMailRecord), or an IoError when it takes more than kLongestMail bytes
// in a mailbox: no handset takes such a mail into its inbox, so none is sent.
std::string BoundedMailLine(const MailRecord& record);
// Whether a mailbox line, as the file holds it (code page 932), is a mail a handset takes in.
bool WithinMailBound(std::string_view cp932Line);

// What a mail to the whole class became: the copy the last mailbox served took (none when no
// mailbox took one), and for each mailbox that could not be served (held by another program,
// not writable) a line naming it and why, each after a line break.
struct ClassDelivery {
    std::optional<MailRecord> lastReached;
    std::string missed;
};

// Appends to every mailbox of the folder the copy that copyFor(address) makes, each as one
// line under the mailbox's exclusive lock, so a handset emptying its mailbox never loses it. A
// mailbox gone since the folder was read is no mailbox any more; one that cannot be served
// (held by another program, not writable, full, with a second name) does not keep the mail
// from the rest of the class. An IoError, with nothing sent, when the folder cannot be listed
// (it is then no class without mailboxes) or the first copy is longer than a mail may be.
ClassDelivery DeliverToEveryMailbox(const DataPath& mailboxes,
                                    const std::function<MailRecord(const std::string& address)>& copyFor);

}  // namespace quilvane
