// The class board's store as every handset's board page and the console's board report read it:
// a real handset, started once, lists the store on its board page.
#include <cstdlib>
#include <string>
#include <vector>

#include "console/list_reports.h"
#include "console/record_lines.h"
#include "fuzz_folder.h"
#include "fuzz_handset.h"
#include "quilvane/cp932.h"
#include "report_rows.h"

namespace {

// The number before "件あります" on the board page; -1 when the page shows none.
long long ShownCount(const std::string& page) {
    const std::size_t at = page.find(quilvane::ToCp932("件あります"));
    if (at == std::string::npos) return -1;
    std::size_t begin = at;
    while (begin > 0 && page[begin - 1] >= '0' && page[begin - 1] <= '9') --begin;
    if (begin == at) return -1;
    return std::stoll(page.substr(begin, at - begin));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fakes::ProgramHandset& phone = fuzz::StartedHandset(
        "bbs/bbs.html", "<html><p><!--quilvaneName--></p><table><!--quilvaneLAN--></table></html>\r\n");
    const fuzz::FuzzFolder& folder = fuzz::FuzzFolder::Get();
    folder.Write("bbs/bbsData.dat", fuzz::Bytes(data, size));

    // Asked for from the students' menu, the board only lists.
    phone.Fill({});
    phone.Open("index.html");
    phone.Open("bbs/bbs.html");
    const std::string page = fakes::TempFolder::GetBytes(phone.browser.navigations.back());
    if (fuzz::Bytes(data, size) != folder.folder().ReadBytes("data/bbs/bbsData.dat")) std::abort();  // only read
    // One row per post: escaped text never opens a row of its own.
    const long long count = ShownCount(page);
    if (count < 0 || fuzz::Count(page, "<tr") != static_cast<std::size_t>(count)) std::abort();

    const std::size_t kept = fuzz::KeptLines("bbs/", "bbsData.dat", console::kRecordSeparator);
    if (kept > static_cast<std::size_t>(count)) std::abort();
    if (fuzz::Count(fuzz::ReportRows(console::ListReport::Board), "<tr") != fuzz::PageRows(kept)) std::abort();
    return 0;
}
