// The class board's store as every handset's board page and the console's board report read it.
#include <cstdlib>

#include "fuzz_folder.h"
#include "report_rows.h"
#include "services/board.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fuzz::FuzzFolder& folder = fuzz::FuzzFolder::Get();
    folder.Write("bbs/bbsData.dat", fuzz::Bytes(data, size));

    const handset::BoardListing listing = handset::ReadBoard(folder.At("bbs/bbsData.dat"));
    // One row per post: escaped text never opens a row of its own.
    if (fuzz::Count(listing.rows, "<tr") != listing.count) std::abort();

    const std::size_t kept = fuzz::KeptLines("bbs/", "bbsData.dat", console::kRecordSeparator);
    if (kept > listing.count) std::abort();
    if (fuzz::Count(fuzz::ReportRows(console::ListReport::Board), "<tr") != fuzz::PageRows(kept)) std::abort();
    return 0;
}
