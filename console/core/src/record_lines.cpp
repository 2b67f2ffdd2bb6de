#include "console/record_lines.h"

#include "quilvane/file_search.h"
#include "quilvane/text_file.h"

namespace console {

void ForEachKeptLine(const quilvane::DataPath& folder, std::string_view pattern, std::string_view separator,
                     const std::function<void(const std::string&)>& fn, quilvane::FileKind kind) {
    for (const std::string& name : quilvane::FindFiles(folder, pattern)) {
        quilvane::ForEachLine(folder / name, kind, [&](const std::string& line) {
            const auto at = line.find(separator);
            if (at != std::string::npos && at > 0) fn(line);
        });
    }
}

void LoadRecordLines(const quilvane::DataPath& folder, std::string_view pattern, std::vector<std::string>& table) {
    ForEachKeptLine(
        folder, pattern, kRecordSeparator, [&](const std::string& line) { table.push_back(line); },
        quilvane::FileKind::Text);
}

std::string_view RecordCutter::Next() {
    const auto at = rest_.find(separator_);
    if (at == std::string_view::npos) return {};
    std::string_view field = rest_.substr(0, at);
    rest_.remove_prefix(at + separator_.size());
    return field;
}

}  // namespace console
