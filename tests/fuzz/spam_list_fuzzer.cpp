// The two spam lists: the handset's, which a mail to the spam address delivers into the
// sender's own mailbox, and the console's, which its spam report lists.
#include <algorithm>
#include <cstdlib>

#include "fake_clock.h"
#include "fuzz_folder.h"
#include "mail/mail_store.h"
#include "mail/mail_table.h"
#include "quilvane/text_file.h"
#include "report_rows.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fuzz::FuzzFolder& folder = fuzz::FuzzFolder::Get();
    const std::string bytes = fuzz::Bytes(data, size);
    folder.Write("spam_Mail/spam_Mail.txt", bytes);
    folder.Write("mail_box/log_PC01.dat", "\r\n");
    folder.Write("mail_log/log_PC01.dat", "\r\n");

    handset::HandsetState state;
    state.computerName = "PC01";
    state.localIpAddress = "10.0.0.1";
    const handset::HandsetPaths paths(folder.work(), "PC01");
    fakes::FakeClock clock;
    handset::MailStore store(paths, state, clock);

    std::size_t spams = 0;
    for (const std::string& line : quilvane::ReadLines(folder.At("spam_Mail/spam_Mail.txt"), quilvane::FileKind::Text))
        if (line.find("#c#") != std::string::npos) ++spams;
    if (store.Deliver({"spam_Mail", "subject", "body", std::nullopt}).rule != handset::DeliveryRule::Spam) std::abort();
    // Each spam mail arrives as one mail from the spam address to this machine.
    const std::vector<quilvane::MailRecord> received = store.TakeMailbox(handset::MailTable::kCapacity).records;
    if (received.size() != std::min<std::size_t>(spams, handset::MailTable::kCapacity)) std::abort();
    for (const quilvane::MailRecord& mail : received)
        if (mail.sender != "spam_Mail" || mail.senderAddress != "10.0.0.1" || mail.recipient != "PC01") std::abort();

    folder.Write("admin/data/spam_Mail.txt", bytes);
    fuzz::ReportRows(console::ListReport::SpamList);
    return 0;
}
