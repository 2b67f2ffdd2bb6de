#pragma once
#include <cstddef>
#include <string>
#include <string_view>

#include "console/console_folders.h"
#include "console/list_reports.h"
#include "console/record_lines.h"
#include "fuzz_folder.h"
#include "quilvane/cp932.h"
#include "quilvane/page_writer.h"

// The console's list reports on the fuzzing classroom, read as the console reads them.
namespace fuzz {

// The rows the report writes from its files, as UTF-8.
inline std::string ReportRows(console::ListReport report) {
    quilvane::PageWriter page;
    console::WriteListReport(report, console::DeriveConsoleFolders(FuzzFolder::Get().work() + "/data/admin"), page);
    return quilvane::FromCp932(page.Bytes());
}

// How many lines of the files in folder + pattern the reports keep by this separator.
inline std::size_t KeptLines(const std::string& folder, std::string_view pattern, std::string_view separator) {
    std::size_t kept = 0;
    quilvane::ListedFiles listed;
    console::ForEachKeptLine(listed, FuzzFolder::Get().At(folder), pattern, separator,
                             [&](const std::string&) { ++kept; });
    return kept;
}

}  // namespace fuzz
