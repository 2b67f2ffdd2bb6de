#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace quilvane {

// Appends the UTF-8 form of one code point.
void AppendUtf8(std::string& out, char32_t cp);

// Reads the code point at text[i]; false (with `length` the bytes to skip) for a byte
// sequence that is no valid UTF-8 scalar value (overlong forms and surrogate halves included).
bool NextCodePoint(std::string_view text, std::size_t i, char32_t& cp, std::size_t& length);

// The character at text[i], advancing i past it; U+FFFD for a malformed sequence.
char32_t NextChar(std::string_view text, std::size_t& i);

// Length in UTF-16 code units, the way the stored texts count characters.
std::size_t Utf16Length(std::string_view text);

}  // namespace quilvane
