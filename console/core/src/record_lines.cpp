#include "console/record_lines.h"

#include "quilvane/cp932.h"
#include "quilvane/file_search.h"
#include "quilvane/text_file.h"

namespace console {

namespace {

// Calls fn with each line that holds the separator at its second character or later.
void KeepLine(std::string_view bytes, std::string_view separator, const std::function<void(const std::string&)>& fn) {
    const std::string line = quilvane::FromCp932(bytes);
    const auto at = line.find(separator);
    if (at != std::string::npos && at > 0) fn(line);
}

}  // namespace

void ForEachKeptLine(quilvane::ListedFiles& listed, const quilvane::DataPath& folder, std::string_view pattern,
                     std::string_view separator, const std::function<void(const std::string&)>& fn,
                     quilvane::FileKind kind) {
    for (const std::string& name : listed.List(folder, pattern))
        listed.ForEachLine(folder, name, kind, [&](std::string_view bytes) { KeepLine(bytes, separator, fn); });
}

void LoadRecordLines(const quilvane::DataPath& folder, std::string_view pattern, std::vector<std::string>& table) {
    // The console's own spam list: a file it may not read is an error, not an empty list.
    for (const std::string& name : quilvane::FindFiles(folder, pattern, quilvane::Unlistable::Fails))
        quilvane::ForEachCp932Line(folder.Entry(name), quilvane::FileKind::Text, [&](std::string_view bytes) {
            KeepLine(bytes, kRecordSeparator, [&](const std::string& line) { table.push_back(line); });
        });
}

std::string_view RecordCutter::Next() {
    const auto at = rest_.find(separator_);
    if (at == std::string_view::npos) return {};
    std::string_view field = rest_.substr(0, at);
    rest_.remove_prefix(at + separator_.size());
    return field;
}

}  // namespace console
