// A mailbox as its owner's handset takes the mail out of it: a few records, then the rest.
#include <algorithm>
#include <cstdlib>

#include "fake_clock.h"
#include "fuzz_folder.h"
#include "mail/mail_store.h"
#include "mail/mail_table.h"
#include "quilvane/text_file.h"

namespace {

// The lines the file holds that carry a separator, counted on the raw bytes.
std::size_t RecordCount(const std::string& bytes) {
    std::size_t count = 0;
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find('\n', start);
        if (end == std::string::npos) end = bytes.size();
        if (bytes.substr(start, end - start).find("#c#") != std::string::npos) ++count;
        start = end + 1;
    }
    return count;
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

    const std::size_t records = RecordCount(bytes);
    const std::size_t first = store.TakeMailbox(3).records.size();
    const std::size_t rest = store.TakeMailbox(handset::MailTable::kCapacity).records.size();
    // Nothing taken twice, nothing dropped, and the box is left empty.
    if (first != std::min<std::size_t>(records, 3) || first + rest != records) std::abort();
    if (quilvane::ReadBytes(paths.mailboxFile) != "\r\n") std::abort();
    return 0;
}
