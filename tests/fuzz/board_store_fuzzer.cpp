// The class board's store as every handset's board page and the console's board report read it.
#include <cstdlib>

#include "console/list_reports.h"
#include "console/record_lines.h"
#include "fuzz_folder.h"
#include "services/board.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fuzz::FuzzFolder& folder = fuzz::FuzzFolder::Get();
    folder.Write("bbs/bbsData.dat", fuzz::Bytes(data, size));

    const handset::BoardListing listing = handset::ReadBoard(folder.At("bbs/bbsData.dat"));
    // One row per post: escaped text never opens a row of its own.
    if (fuzz::Count(listing.rows, "<tr") != listing.count) std::abort();

    std::vector<std::string> lines;
    console::LoadRecordLines(folder.At("bbs/"), "bbsData.dat", lines);
    if (lines.size() > listing.count) std::abort();
    if (fuzz::Count(console::ListReportRows(console::ListReport::Board, lines), "<tr") != fuzz::PageRows(lines.size()))
        std::abort();
    return 0;
}
