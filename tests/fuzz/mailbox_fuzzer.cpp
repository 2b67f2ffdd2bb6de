// A mailbox as its owner's handset takes the mail out of it: a few records, then the rest.
#include <algorithm>
#include <cstdlib>

#include "fake_clock.h"
#include "fuzz_folder.h"
#include "mail/mail_store.h"
#include "mail/mail_table.h"
#include "quilvane/text_file.h"

namespace {

// A mailbox as a receive finds it, on the raw bytes: every whole line (ended by "\n") that
// carries a separator is a mail; what follows the last "\n" is a sender's torn line, no mail.
struct Box {
    std::size_t records = 0;
    std::string torn;
};

Box ReadBox(const std::string& bytes) {
    Box box;
    std::size_t start = 0;
    for (std::size_t end; (end = bytes.find('\n', start)) != std::string::npos; start = end + 1)
        if (bytes.substr(start, end - start).find("#c#") != std::string::npos) ++box.records;
    box.torn = bytes.substr(start);
    return box;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fuzz::FuzzFolder& folder = fuzz::FuzzFolder::Get();
    const std::string bytes = fuzz::Bytes(data, size);
    folder.Write("mail_box/log_PC01.dat", bytes);

    handset::HandsetState state;
    state.computerName = "PC01";
    state.localIpAddress = "10.0.0.1";
    const handset::HandsetPaths paths(folder.work(), "PC01");
    fakes::FakeClock clock;
    handset::MailStore store(paths, state, clock);

    const Box box = ReadBox(bytes);
    const std::size_t first = store.TakeMailbox(3).records.size();
    const std::size_t rest = store.TakeMailbox(handset::MailTable::kCapacity).records.size();
    // Nothing taken twice, nothing dropped, and the box is left empty but for a torn line,
    // which the next append cuts off.
    if (first != std::min<std::size_t>(box.records, 3) || first + rest != box.records) std::abort();
    if (quilvane::ReadBytes(paths.mailboxFile, quilvane::FileKind::Records) != "\r\n" + box.torn) std::abort();
    return 0;
}
