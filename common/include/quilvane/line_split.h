#pragma once
#include <string_view>

namespace quilvane {

// Calls fn(line) for each line of `bytes` that a line break ends (LF, or CR LF: the break is
// removed) and returns what follows the last break: a last line written without one, or what
// an append cut short left behind.
template <class Fn>
std::string_view ForEachEndedLine(std::string_view bytes, Fn&& fn) {
    std::size_t start = 0;
    for (std::size_t lf; (lf = bytes.find('\n', start)) != std::string_view::npos; start = lf + 1) {
        std::size_t length = lf - start;
        if (length > 0 && bytes[lf - 1] == '\r') --length;
        fn(bytes.substr(start, length));
    }
    return bytes.substr(start);
}

}  // namespace quilvane
