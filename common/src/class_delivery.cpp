#include "quilvane/class_delivery.h"

#include "quilvane/data_layout.h"
#include "quilvane/errors.h"
#include "quilvane/file_search.h"
#include "quilvane/text_file.h"

namespace quilvane {

ClassDelivery DeliverToEveryMailbox(const DataPath& mailboxes,
                                    const std::function<MailRecord(const std::string& address)>& copyFor) {
    ClassDelivery delivery;
    for (const std::string& entry : FindFiles(mailboxes, layout::kMailboxPattern)) {
        MailRecord copy = copyFor(AddressOfMailbox(entry));
        try {
            if (!AppendLineIfPresent(mailboxes / entry, FormatMailRecord(copy))) continue;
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
