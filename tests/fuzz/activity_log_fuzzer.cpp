// The activity log as the handset's fee statement and the console's reports read it.
#include <cstdlib>

#include "fuzz_folder.h"
#include "quilvane/text_file.h"
#include "report_rows.h"
#include "services/fee_statement.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fuzz::FuzzFolder& folder = fuzz::FuzzFolder::Get();
    folder.Write("log/log_PC01.dat", fuzz::Bytes(data, size));

    handset::FeeTally tally;
    std::int64_t withComma = 0;
    quilvane::ForEachLine(folder.At("log/log_PC01.dat"), [&](const std::string& line) {
        tally.AddLine(line);
        if (line.find(',') != std::string::npos) ++withComma;
    });
    std::int64_t counted = 0;
    for (const handset::TallyEntry& entry : tally.Entries()) counted += entry.count;
    if (counted != withComma) std::abort();  // every record counts once, under one category
    handset::BuildFeeStatement(tally.Entries());

    const std::size_t kept = fuzz::KeptLines("log/", "log*.dat", console::kCommaSeparator);
    if (static_cast<std::int64_t>(kept) > withComma) std::abort();
    // One row per record (up to a page, then the closing row): escaped text never opens a row
    // of its own.
    if (fuzz::Count(fuzz::ReportRows(console::ListReport::Activity), "<tr") != fuzz::PageRows(kept)) std::abort();
    if (fuzz::Count(fuzz::ReportRows(console::ListReport::FortuneFive), "<tr") > fuzz::PageRows(kept)) std::abort();
    if (fuzz::Count(fuzz::ReportRows(console::ListReport::FortuneFour), "<tr") > fuzz::PageRows(kept)) std::abort();
    return 0;
}
