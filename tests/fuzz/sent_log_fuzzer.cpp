// The sent-mail logs as the console's mail report reads them.
#include <cstdlib>

#include "fuzz_folder.h"
#include "report_rows.h"

namespace {

// Every picture the report shows comes from the photo folder itself (an empty name names the
// folder, which shows no picture).
bool PicturesStayInThePhotoFolder(const std::string& rows) {
    const std::string head = "<img src=\"../../mail_photo/";
    for (std::size_t at = rows.find(head); at != std::string::npos; at = rows.find(head, at + 1)) {
        const std::size_t start = at + head.size();
        const std::string name = rows.substr(start, rows.find('"', start) - start);
        if (name == "." || name == ".." || name.find_first_of("/\\:") != std::string::npos) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fuzz::FuzzFolder& folder = fuzz::FuzzFolder::Get();
    folder.Write("mail_log/log_PC01.dat", fuzz::Bytes(data, size));

    const std::size_t kept = fuzz::KeptLines("mail_log/", "log*.dat", console::kRecordSeparator);
    const std::string rows = fuzz::ReportRows(console::ListReport::SentMail);
    if (fuzz::Count(rows, "<tr") != fuzz::PageRows(kept)) std::abort();
    if (fuzz::Count(rows, "<img") > kept) std::abort();
    if (!PicturesStayInThePhotoFolder(rows)) std::abort();
    return 0;
}
