#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "quilvane/text_file.h"

namespace fakes {

// The lines of text as the programs read a file: LF or CR LF ends a line, a last line without
// a break counts, a final break starts no other line.
inline std::vector<std::string> Lines(std::string_view text) {
    std::vector<std::string> lines;
    quilvane::ForEachLineIn(text, [&](std::string_view line) { lines.emplace_back(line); });
    return lines;
}

// The text cut at every occurrence of a (non-empty) separator: n separators give n + 1 parts.
inline std::vector<std::string> Split(std::string_view text, std::string_view separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t at; (at = text.find(separator, start)) != std::string_view::npos; start = at + separator.size())
        parts.emplace_back(text.substr(start, at - start));
    parts.emplace_back(text.substr(start));
    return parts;
}

}  // namespace fakes
