#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "quilvane/data_folder.h"
#include "quilvane/file_bounds.h"
#include "quilvane/listed_files.h"
#include "quilvane/record_format.h"

namespace console {

inline constexpr std::string_view kCommaSeparator = ",";
using quilvane::kRecordSeparator;

// Calls fn(line) for every line of every file matching folder + pattern (name order) that
// holds separator at its second character or later, without collecting them. Empty lines,
// lines without it and lines that begin with it are skipped. A missing folder or no match
// calls nothing. The files are listed and read through `listed`, which passes over a file
// gone since the listing and notes a folder it cannot list and a file it cannot take (not
// readable by this account, too large, held) or past the request's bound. The activity logs'
// records are kept by "," and the others by "#c#". The files are of `kind` (the logs' by
// default).
void ForEachKeptLine(quilvane::ListedFiles& listed, const quilvane::DataPath& folder, std::string_view pattern,
                     std::string_view separator, const std::function<void(const std::string&)>& fn,
                     quilvane::FileKind kind = quilvane::FileKind::Records);

// Appends to table the lines ForEachKeptLine keeps by "#c#": the loader of the console's own
// spam list, for which a file it may not read is an IoError rather than no lines.
void LoadRecordLines(const quilvane::DataPath& folder, std::string_view pattern, std::vector<std::string>& table);

// Cuts a record into fields from the left. Each Next() takes the text before the first
// separator of what remains; without a separator the field is empty and the rest stays.
class RecordCutter {
public:
    RecordCutter(std::string_view line, std::string_view separator) : rest_(line), separator_(separator) {}
    std::string_view Next();
    std::string_view Rest() const { return rest_; }

private:
    std::string_view rest_;
    std::string_view separator_;
};

}  // namespace console
