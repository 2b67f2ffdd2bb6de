/*
 * Rewrites the program's own tokens inside typed text, so a stored field never holds a record
 * separator, body line break or photo token.
 */
#include "quilvane/record_format.h"

#include <array>

namespace quilvane {

namespace {

struct Defused {
    std::string_view token;
    std::string_view stored;
};

// At each position the tokens are tried in this order, and the first match wins.
constexpr std::array<Defused, 3> kDefused = {{
    {kRecordSeparator, "\uFF03c\uFF03"},
    {kBodyLineBreak, "\uFF5BBR\uFF5D"},
    {kPhotoToken, "\uFF5BPhoto\uFF5D"},
}};

}  // namespace

std::string DefuseTokens(std::string_view typed) {
    std::string out;
    out.reserve(typed.size());
    std::size_t i = 0;
    while (i < typed.size()) {
        bool replaced = false;
        for (const Defused& d : kDefused) {
            if (typed.substr(i, d.token.size()) == d.token) {
                out += d.stored;
                i += d.token.size();
                replaced = true;
                break;
            }
        }
        if (replaced) continue;
        // This fires only when the rest of the text is exactly the separator's first two bytes,
        // and its replacement ends the output.
        if (typed.substr(i) == kRecordSeparator.substr(0, 2)) {
            out += "\uFF03c";
            break;
        }
        out += typed[i++];
    }
    return out;
}

}  // namespace quilvane
