#pragma once
#include <functional>
#include <optional>
#include <string>

#include "quilvane/data_folder.h"
#include "quilvane/mail_record.h"

namespace quilvane {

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
// does not keep the mail from the rest of the class.
ClassDelivery DeliverToEveryMailbox(const DataPath& mailboxes,
                                    const std::function<MailRecord(const std::string& address)>& copyFor);

}  // namespace quilvane
