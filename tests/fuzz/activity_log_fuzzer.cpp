// The activity log as the handset's fee statement and the console's reports read it: a real
// handset, started once, prices each input on its fee page.
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "console/list_reports.h"
#include "console/record_lines.h"
#include "fuzz_folder.h"
#include "fuzz_handset.h"
#include "quilvane/cp932.h"
#include "quilvane/text_file.h"
#include "report_rows.h"

namespace {

// The uses the statement's rows count: each row ends in "(N回)" before its fee cell. The
// category before it is escaped, so the cell's end is the row's own.
long long CountedUses(const std::string& statement) {
    const std::string end = "回)</font></td><td align=\"right\">";
    long long uses = 0;
    for (std::size_t at = statement.find(end); at != std::string::npos; at = statement.find(end, at + end.size())) {
        const std::size_t open = statement.rfind('(', at);
        if (open == std::string::npos) std::abort();
        uses += std::stoll(statement.substr(open + 1, at - open - 1));
    }
    return uses;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fakes::ProgramHandset& phone = fuzz::StartedHandset("price/price.html", "<html><!--quilvaneLAN--></html>\r\n");
    const fuzz::FuzzFolder& folder = fuzz::FuzzFolder::Get();
    folder.Write("log/log_PC01.dat", fuzz::Bytes(data, size));

    long long withComma = 0;
    quilvane::ForEachCp932Line(folder.At("log/log_PC01.dat"), quilvane::FileKind::Records, [&](std::string_view line) {
        if (line.find(',') != std::string_view::npos) ++withComma;
    });
    phone.Open("price/price.html");
    const std::string statement = quilvane::FromCp932(fakes::TempFolder::GetBytes(phone.browser.navigations.back()));
    if (CountedUses(statement) != withComma) std::abort();  // every record counts once, under one category
    if (fuzz::Bytes(data, size) != folder.folder().ReadBytes("data/log/log_PC01.dat")) std::abort();  // only read

    const std::size_t kept = fuzz::KeptLines("log/", "log*.dat", console::kCommaSeparator);
    if (static_cast<long long>(kept) > withComma) std::abort();
    // One row per record (up to a page, then the closing row): escaped text never opens a row
    // of its own.
    if (fuzz::Count(fuzz::ReportRows(console::ListReport::Activity), "<tr") != fuzz::PageRows(kept)) std::abort();
    if (fuzz::Count(fuzz::ReportRows(console::ListReport::FortuneFive), "<tr") > fuzz::PageRows(kept)) std::abort();
    if (fuzz::Count(fuzz::ReportRows(console::ListReport::FortuneFour), "<tr") > fuzz::PageRows(kept)) std::abort();
    return 0;
}
