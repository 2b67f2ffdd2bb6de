#pragma once
#include <string>
#include <vector>

namespace handset {

// One row of the in-memory mail tables.
struct MailRow {
    std::string party;  // sender (inbox) or recipient as typed (outbox)
    std::string dateTime;
    std::string subject;
    std::string body;
};

// Inbox or Outbox: rows oldest first, at most kCapacity of them.
class MailTable {
public:
    static constexpr int kCapacity = 2001;

    int Count() const { return static_cast<int>(rows_.size()); }
    int Room() const { return kCapacity - Count(); }
    // False, and nothing added, when the table is full.
    bool Add(MailRow row);
    // Row i, or an empty row for an index outside the rows in use.
    const MailRow& Row(int i) const;
    // Removes row i; the rows above it move down by one.
    void Delete(int i);

private:
    std::vector<MailRow> rows_;
};

}  // namespace handset
