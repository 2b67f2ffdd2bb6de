/*
 * Holds at most kCapacity mail rows; Delete ignores an out-of-range index, and Row returns an
 * empty row for one.
 */
#include "mail/mail_table.h"

namespace handset {

bool MailTable::Add(MailRow row) {
    if (Count() >= kCapacity) return false;
    rows_.push_back(std::move(row));
    return true;
}

const MailRow& MailTable::Row(int i) const {
    static const MailRow kEmpty;
    return i >= 0 && i < Count() ? rows_[i] : kEmpty;
}

void MailTable::Delete(int i) {
    if (i >= 0 && i < Count()) rows_.erase(rows_.begin() + i);
}

}  // namespace handset
