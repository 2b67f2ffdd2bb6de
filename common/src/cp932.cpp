#include "quilvane/cp932.h"

#include <iconv.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "quilvane/utf8.h"

namespace quilvane {

namespace {

constexpr char32_t kUndefinedByteSequence = U'\u30FB';
constexpr char kDefaultCharacter = '?';

// glibc's CP932 table read once into arrays: iconv itself stops at the first character it
// cannot convert, and converting every character through it would be slow for big logs.
struct Cp932Tables {
    // Single bytes: the code point, or kNoChar when the byte is no character on its own.
    std::array<char32_t, 256> single{};
    // Lead byte * 256 + trail byte: the code point, 0 when the pair is undefined.
    std::vector<char16_t> pair = std::vector<char16_t>(256 * 256, 0);
    // BMP code point: the code page 932 bytes (one byte when below 0x100), 0 when unmapped.
    std::vector<std::uint16_t> encode = std::vector<std::uint16_t>(0x10000, 0);
    // Characters that come back as the same bytes from a trip through UTF-8: one bit per
    // lead byte * 256 + trail byte, and per single byte. A small table, read for every
    // character of a page.
    std::array<std::uint64_t, 1024> samePair{};
    std::array<bool, 256> sameSingle{};
};

constexpr char32_t kNoChar = 0xFFFFFFFF;

// True when the byte starts a double-byte character.
bool IsCp932LeadByte(unsigned char byte) { return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC); }

class Iconv {
public:
    Iconv(const char* to, const char* from) : cd_(iconv_open(to, from)) {
        if (cd_ == reinterpret_cast<iconv_t>(-1))
            throw std::runtime_error(std::string("Code page 932 conversion is not available: ") + std::strerror(errno));
    }
    ~Iconv() { iconv_close(cd_); }
    Iconv(const Iconv&) = delete;
    Iconv& operator=(const Iconv&) = delete;

    // Converts exactly the whole input, or returns false.
    bool Convert(const char* in, std::size_t inLength, std::string& out) {
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        char buffer[16];
        char* inPtr = const_cast<char*>(in);
        char* outPtr = buffer;
        std::size_t outLeft = sizeof buffer;
        std::size_t result = iconv(cd_, &inPtr, &inLength, &outPtr, &outLeft);
        if (result == static_cast<std::size_t>(-1) || inLength != 0) return false;
        // Flush any shift state so the next call starts clean.
        if (iconv(cd_, nullptr, nullptr, &outPtr, &outLeft) == static_cast<std::size_t>(-1)) return false;
        out.assign(buffer, outPtr);
        return true;
    }

private:
    iconv_t cd_;
};

Cp932Tables BuildTables() {
    Cp932Tables t;
    Iconv decoder("UTF-8", "CP932");
    std::string utf8;
    const auto decodeOne = [&](const char* bytes, std::size_t n, char32_t& cp) {
        if (!decoder.Convert(bytes, n, utf8) || utf8.empty()) return false;
        std::size_t length = 0;
        return NextCodePoint(utf8, 0, cp, length) && length == utf8.size();
    };
    for (int b = 0; b < 256; ++b) {
        char byte = static_cast<char>(b);
        char32_t cp;
        t.single[b] = (!IsCp932LeadByte(b) && decodeOne(&byte, 1, cp)) ? cp : kNoChar;
    }
    for (int lead = 0x81; lead <= 0xFC; ++lead) {
        if (!IsCp932LeadByte(lead)) continue;
        for (int trail = 0x40; trail <= 0xFC; ++trail) {
            char bytes[2] = {static_cast<char>(lead), static_cast<char>(trail)};
            char32_t cp;
            if (decodeOne(bytes, 2, cp) && cp > 0 && cp < 0x10000)
                t.pair[lead * 256 + trail] = static_cast<char16_t>(cp);
        }
    }
    // The encode direction comes from iconv itself, so that its choice among duplicate
    // codes and its one-way mappings (U+301C, U+2212, the yen sign...) hold.
    Iconv encoder("CP932", "UTF-8");
    std::string cp932;
    for (char32_t cp = 1; cp < 0x10000; ++cp) {
        if (cp >= 0xD800 && cp <= 0xDFFF) continue;
        utf8.clear();
        AppendUtf8(utf8, cp);
        if (!encoder.Convert(utf8.data(), utf8.size(), cp932)) continue;
        if (cp932.size() == 1)
            t.encode[cp] = static_cast<unsigned char>(cp932[0]);
        else if (cp932.size() == 2)
            t.encode[cp] = static_cast<std::uint16_t>(static_cast<unsigned char>(cp932[0]) << 8 |
                                                      static_cast<unsigned char>(cp932[1]));
    }
    for (int lead = 0x81; lead <= 0xFC; ++lead) {
        for (int trail = 0x40; trail <= 0xFC; ++trail) {
            const int code = lead * 256 + trail;
            if (t.pair[code] != 0 && t.encode[t.pair[code]] == code)
                t.samePair[code >> 6] |= std::uint64_t{1} << (code & 63);
        }
    }
    for (int b = 0; b < 256; ++b)
        t.sameSingle[b] = b < 0x80 || (!IsCp932LeadByte(b) && t.single[b] != kNoChar && t.single[b] < 0x10000 &&
                                       t.encode[t.single[b]] == b);
    return t;
}

const Cp932Tables& Tables() {
    static const Cp932Tables tables = BuildTables();
    return tables;
}

}  // namespace

std::string ToCp932(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    AppendCp932(out, utf8);
    return out;
}

namespace {

// Collects output bytes in a small buffer and appends them to the string in blocks.
class Staging {
public:
    explicit Staging(std::string& out) : out_(out) {}
    ~Staging() { Flush(); }
    void Byte(char b) {
        if (n_ == sizeof buffer_) Flush();
        buffer_[n_++] = b;
    }
    void Code(std::uint16_t code) {  // code page 932 bytes of one character; 0 is the default
        if (code == 0) {
            Byte(kDefaultCharacter);
        } else if (code < 0x100) {
            Byte(static_cast<char>(code));
        } else {
            Byte(static_cast<char>(code >> 8));
            Byte(static_cast<char>(code & 0xFF));
        }
    }
    void Run(std::string_view bytes) {
        Flush();
        out_.append(bytes);
    }

private:
    void Flush() {
        out_.append(buffer_, n_);
        n_ = 0;
    }
    std::string& out_;
    char buffer_[1024];
    std::size_t n_ = 0;
};

// The length of the run of ASCII bytes at text[i].
std::size_t AsciiRun(std::string_view text, std::size_t i) {
    std::size_t end = i;
    while (end < text.size() && static_cast<unsigned char>(text[end]) < 0x80) ++end;
    return end - i;
}

bool IsTrailByte(unsigned char byte) { return byte >= 0x40 && byte <= 0xFC && byte != 0x7F; }

}  // namespace

void AppendCp932(std::string& out, std::string_view utf8) {
    const Cp932Tables& t = Tables();
    Staging staging(out);
    std::size_t i = 0;
    while (i < utf8.size()) {
        if (static_cast<unsigned char>(utf8[i]) < 0x80) {  // ASCII maps to itself: copy the whole run at once
            const std::size_t run = AsciiRun(utf8, i);
            staging.Run(utf8.substr(i, run));
            i += run;
            continue;
        }
        char32_t cp;
        std::size_t length;
        bool valid = NextCodePoint(utf8, i, cp, length);
        i += length;
        staging.Code((valid && cp < 0x10000) ? t.encode[cp] : 0);
    }
}

std::size_t AppendCp932Normalized(std::string& out, std::string_view cp932, const std::array<bool, 256>* stop) {
    const Cp932Tables& t = Tables();
    const unsigned char* const p = reinterpret_cast<const unsigned char*>(cp932.data());
    const std::size_t n = cp932.size();
    std::size_t i = 0, run = 0;  // cp932[run, i) comes back unchanged
    while (i < n) {
        const unsigned char b = p[i];
        if (b < 0x80) {  // the stop bytes are all ASCII
            if (stop != nullptr && (*stop)[b]) break;
            ++i;
            continue;
        }
        const bool lead = IsCp932LeadByte(b);
        if (lead ? i + 1 < n && (t.samePair[(b << 2) | (p[i + 1] >> 6)] >> (p[i + 1] & 63) & 1) : t.sameSingle[b]) {
            i += lead ? 2 : 1;
            continue;
        }
        // A character that changes: decoded as FromCp932 decodes, encoded as AppendCp932 does.
        out.append(cp932.data() + run, i - run);
        char32_t cp;
        if (lead) {
            const unsigned char trail = i + 1 < n ? p[i + 1] : 0;
            if (IsTrailByte(trail)) {
                const char16_t pair = t.pair[b * 256 + trail];
                cp = pair ? pair : kUndefinedByteSequence;
                i += 2;
            } else {
                cp = kUndefinedByteSequence;
                ++i;
            }
        } else {
            cp = t.single[b] == kNoChar ? kUndefinedByteSequence : t.single[b];
            ++i;
        }
        Staging(out).Code(cp < 0x10000 ? t.encode[cp] : 0);
        run = i;
    }
    out.append(cp932.data() + run, i - run);
    return i;
}

std::size_t FindCp932(std::string_view text, std::string_view what, std::size_t from) {
    if (what.empty()) return std::string_view::npos;
    for (std::size_t i = from; i + what.size() <= text.size();) {
        if (text.compare(i, what.size(), what) == 0) return i;
        const bool pair = IsCp932LeadByte(static_cast<unsigned char>(text[i])) && i + 1 < text.size() &&
                          IsTrailByte(static_cast<unsigned char>(text[i + 1]));
        i += pair ? 2 : 1;
    }
    return std::string_view::npos;
}

std::string FromCp932(std::string_view cp932) {
    const Cp932Tables& t = Tables();
    std::string out;
    out.reserve(cp932.size() + cp932.size() / 2);
    std::size_t i = 0;
    while (i < cp932.size()) {
        unsigned char b = static_cast<unsigned char>(cp932[i]);
        if (b < 0x80) {
            std::size_t end = i + 1;
            while (end < cp932.size() && static_cast<unsigned char>(cp932[end]) < 0x80) ++end;
            out.append(cp932.data() + i, end - i);
            i = end;
            continue;
        }
        if (IsCp932LeadByte(b)) {
            unsigned char trail = i + 1 < cp932.size() ? static_cast<unsigned char>(cp932[i + 1]) : 0;
            bool validTrail = trail >= 0x40 && trail <= 0xFC && trail != 0x7F;
            if (!validTrail) {
                // A lone lead byte: it must not swallow the next byte (a line break, say).
                AppendUtf8(out, kUndefinedByteSequence);
                ++i;
                continue;
            }
            char16_t cp = t.pair[b * 256 + trail];
            AppendUtf8(out, cp ? cp : kUndefinedByteSequence);
            i += 2;
            continue;
        }
        char32_t cp = t.single[b];
        AppendUtf8(out, cp == kNoChar ? kUndefinedByteSequence : cp);
        ++i;
    }
    return out;
}

}  // namespace quilvane
