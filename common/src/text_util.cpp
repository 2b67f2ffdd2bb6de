/*
 * String helpers that replace every occurrence in place or on a copy, escape HTML, search in CP932
 * and turn line breaks into spaces.
 */
#include "quilvane/text_util.h"

#include "quilvane/cp932.h"

namespace quilvane {

void ReplaceAll(std::string& text, std::string_view marker, std::string_view replacement) {
    // An empty marker would match at every position without advancing.
    if (marker.empty()) return;
    std::string out;
    std::size_t start = 0;
    // Matches do not overlap: replacing "aa" with "b" in "aaa" gives "ba".
    for (std::size_t at; (at = text.find(marker, start)) != std::string::npos; start = at + marker.size()) {
        out.append(text, start, at - start);
        out.append(replacement);
    }
    // start is still 0 only when nothing matched, because a match at 0 moves it past the marker,
    // so the text is kept without a copy.
    if (start == 0) return;
    out.append(text, start, std::string::npos);
    text = std::move(out);
}

std::string ReplacedAll(std::string text, std::string_view marker, std::string_view replacement) {
    ReplaceAll(text, marker, replacement);
    return text;
}

std::string EscapeHtml(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

bool Recognises(std::string_view text, std::string_view name) {
    // Both sides are converted to CP932 first, so the position counts CP932 bytes.
    std::size_t at = FindCp932(ToCp932(text), ToCp932(name));
    return at != std::string_view::npos && at >= 1;  // position 2 or later, counted from 1
}

bool ContainsText(std::string_view text, std::string_view name) {
    return FindCp932(ToCp932(text), ToCp932(name)) != std::string_view::npos;
}

std::string FlattenLineBreaks(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // CR LF becomes one space, and a lone CR or LF one space each, so "a", CR, LF, "b" gives
        // "a b".
        if (text[i] == '\r') {
            out += ' ';
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else if (text[i] == '\n') {
            out += ' ';
        } else {
            out += text[i];
        }
    }
    return out;
}

}  // namespace quilvane
