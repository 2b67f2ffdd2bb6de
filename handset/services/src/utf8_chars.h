/*
 * Decodes, encodes and counts UTF-8 text: NextChar reads one character at a byte position,
 * AppendUtf8 writes a code point back as bytes, and Utf16Length walks a text with NextChar to
 * count its UTF-16 units.
 */
#pragma once
#include <string>
#include <string_view>

namespace services::detail {

// Decodes the UTF-8 character at text[i] and advances i; a malformed byte reads as U+FFFD.
inline char32_t NextChar(std::string_view text, std::size_t& i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    // The lead byte alone sets the length: 0xE3 has top nibble 0xE, so 3 bytes. A continuation
    // byte such as 0x80, or a lead of 0xF8 and up, gives 0 and reads as one bad byte.
    std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    if (length == 0 || i + length > text.size()) {
        ++i;
        return U'\uFFFD';
    }
    // 0x7F >> length keeps the lead's payload bits: for length 3 the mask is 0x0F, its low four
    // bits.
    char32_t c = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) {
            // Only the lead is consumed, so the bytes after it are read again by the next call.
            ++i;
            return U'\uFFFD';
        }
        c = (c << 6) | (byte(i + k) & 0x3F);
    }
    i += length;
    return c;
}

inline void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Characters as the stored texts count them: UTF-16 code units.
inline std::size_t Utf16Length(std::string_view text) {
    std::size_t units = 0;
    // Code points from U+10000 up need a surrogate pair and count 2; a U+FFFD for a bad byte
    // counts 1.
    for (std::size_t i = 0; i < text.size();) units += NextChar(text, i) >= 0x10000 ? 2 : 1;
    return units;
}

}  // namespace services::detail
