/*
 * Encodes code points as UTF-8 and decodes UTF-8 strictly, turning each bad sequence into U+FFFD
 * while stepping past it. Utf16Length counts UTF-16 units with that decoding.
 */
#include "quilvane/utf8.h"

namespace quilvane {

void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        // Two bytes carry 11 bits, so U+00E9 gives 0xC3 0xA9.
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

bool NextCodePoint(std::string_view text, std::size_t i, char32_t& cp, std::size_t& length) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    // The caller must pass i below text.size(), since only continuation bytes are bounds-checked.
    unsigned char b0 = byte(i);
    if (b0 < 0x80) {
        cp = b0;
        length = 1;
        return true;
    }
    std::size_t need;
    unsigned char low = 0x80, high = 0xBF;  // allowed range of the second byte
    // Lead bytes 0xC0, 0xC1 and those from 0xF5 up are rejected, since they only begin overlong
    // forms or values past U+10FFFF.
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        need = 1;
        cp = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        need = 2;
        cp = b0 & 0x0F;
        if (b0 == 0xE0) low = 0xA0;  // no overlong forms
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        need = 3;
        cp = b0 & 0x07;
        if (b0 == 0xF0) low = 0x90;
        // After 0xF4, a second byte of at most 0x8F keeps the value at or below U+10FFFF.
        if (b0 == 0xF4) high = 0x8F;
    } else {
        length = 1;
        return false;
    }
    length = 1;
    for (std::size_t k = 0; k < need; ++k) {
        // On failure, length counts the lead and the good continuation bytes read so far, so a
        // cut-off 0xE3 0x81 at the end is skipped as one bad 2-byte character.
        if (i + length >= text.size()) return false;
        unsigned char b = byte(i + length);
        unsigned char lo = k == 0 ? low : 0x80, hi = k == 0 ? high : 0xBF;
        if (b < lo || b > hi) return false;
        cp = (cp << 6) | (b & 0x3F);
        ++length;
    }
    // A surrogate half is one character that no code page holds.
    return cp < 0xD800 || cp > 0xDFFF;
}

char32_t NextChar(std::string_view text, std::size_t& i) {
    char32_t cp = 0;
    std::size_t length = 1;
    const bool valid = NextCodePoint(text, i, cp, length);
    i += length;
    return valid ? cp : U'\uFFFD';
}

std::size_t Utf16Length(std::string_view text) {
    std::size_t units = 0;
    // Code points from U+10000 need a surrogate pair, so "a" followed by U+1F600 counts 3 units,
    // and each bad sequence counts 1.
    for (std::size_t i = 0; i < text.size();) units += NextChar(text, i) >= 0x10000 ? 2 : 1;
    return units;
}

}  // namespace quilvane
