/*
 * Copies a demo data folder tree into a converted twin: files whose extension marks them as text
 * are re-encoded from UTF-8 to code page 932 with CR LF breaks, other files are copied byte for
 * byte, and .keep files and the top-level CMakeLists.txt are left out. Output goes to a sibling
 * folder with a .partial suffix, which replaces the target only after every file has succeeded.
 */
#include "demo_tools/demo_data_assembly.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

#include "quilvane/cp932.h"

namespace fs = std::filesystem;

namespace demo_tools {

namespace {

// Compared after Lower, so ".HTML" or ".Txt" count as text too; a file with no extension gives an
// empty string and matches none.
constexpr std::array<std::string_view, 7> kTextExtensions = {".html", ".htm", ".txt", ".js", ".dat", ".css", ".csv"};

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); });
    return text;
}

// Byte length of the UTF-8 character starting at text[i], 0 when the bytes are not UTF-8.
std::size_t Utf8Length(std::string_view text, std::size_t i) {
    const auto lead = static_cast<unsigned char>(text[i]);
    // The lead byte's high bits give the length, e.g. 0xE3 shifted right by 4 is 0xE, so 3 bytes;
    // a continuation byte (10xxxxxx) or a lead of 0xF8 and above gives 0.
    std::size_t length = lead < 0x80           ? 1
                         : (lead >> 5) == 0x6  ? 2
                         : (lead >> 4) == 0xE  ? 3
                         : (lead >> 3) == 0x1E ? 4
                                               : 0;
    // A sequence cut off by the end of the text, or with a trailing byte not of the form 10xxxxxx,
    // counts as invalid.
    if (length == 0 || i + length > text.size()) return 0;
    for (std::size_t k = 1; k < length; ++k)
        if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return 0;
    return length;
}

std::string CodePointName(std::string_view character) {
    std::uint32_t cp = 0;
    const auto lead = static_cast<unsigned char>(character[0]);
    // Keeps the payload bits of the lead byte; for 2 bytes the mask is 0xFF >> 3 = 0x1F, so C3 A9
    // gives (0x03 << 6) | 0x29 = 0xE9, printed as U+00E9.
    cp = character.size() == 1 ? lead : lead & (0xFF >> (character.size() + 1));
    for (std::size_t k = 1; k < character.size(); ++k)
        cp = (cp << 6) | (static_cast<unsigned char>(character[k]) & 0x3F);
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "U+%04X", static_cast<unsigned>(cp));
    return buffer;
}

// Converts one line; the round trip tells whether every character survived, since the
// converter itself turns what it cannot hold into "?".
std::string ConvertLine(std::string_view line, const std::string& name, std::size_t lineNumber) {
    std::string converted = quilvane::ToCp932(line);
    if (quilvane::FromCp932(converted) == line) return converted;

    const std::string where = name + ":" + std::to_string(lineNumber) + ": ";
    // Only reached when the round trip fails: the walk finds the first character that is not UTF-8
    // or does not survive alone, so the message can name it; if each survives alone, the generic
    // error after the loop is thrown.
    for (std::size_t i = 0; i < line.size();) {
        const std::size_t length = Utf8Length(line, i);
        if (length == 0) throw AssemblyError(where + "the text is not valid UTF-8");
        const std::string_view character = line.substr(i, length);
        if (quilvane::FromCp932(quilvane::ToCp932(character)) != character)
            throw AssemblyError(where + "code page 932 cannot hold the character " + std::string(character) + " (" +
                                CodePointName(character) + ")");
        i += length;
    }
    throw AssemblyError(where + "the line does not convert to code page 932 unchanged");
}

std::string ReadWhole(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw AssemblyError("cannot read " + path.string());
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteWhole(const fs::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A failed open or write leaves the stream failed, so this one check after flush catches both.
    if (!out.flush()) throw AssemblyError("cannot write " + path.string());
}

bool Skipped(const fs::path& relative) {
    // .keep is dropped at any depth, but CMakeLists.txt only at the top, since the whole relative
    // path is compared.
    return relative.filename() == ".keep" || relative == fs::path("CMakeLists.txt");
}

}  // namespace

bool IsTextFile(const fs::path& path) {
    const std::string extension = Lower(path.extension().string());
    return std::find(kTextExtensions.begin(), kTextExtensions.end(), extension) != kTextExtensions.end();
}

std::string ConvertText(std::string_view utf8, const std::string& name) {
    std::string out;
    out.reserve(utf8.size() + utf8.size() / 16);
    std::size_t lineNumber = 1;
    std::size_t start = 0;
    while (start < utf8.size()) {
        const std::size_t lf = utf8.find('\n', start);
        std::string_view line = utf8.substr(start, lf == std::string_view::npos ? std::string_view::npos : lf - start);
        const bool hasBreak = lf != std::string_view::npos;
        // A CR is only part of the break when it directly precedes an LF; a lone CR elsewhere is
        // kept and converted as text.
        if (hasBreak && !line.empty() && line.back() == '\r') line.remove_suffix(1);
        out += ConvertLine(line, name, lineNumber);
        // A last line without LF stays without a break, and a trailing LF adds no empty line since
        // the loop then stops: "a\nb" becomes "a\r\nb".
        if (hasBreak) out += "\r\n";
        start = hasBreak ? lf + 1 : utf8.size();
        ++lineNumber;
    }
    return out;
}

void AssembleDemoData(const fs::path& source, const fs::path& target) {
    if (!fs::is_directory(source)) throw AssemblyError("no demo data folder at " + source.string());

    std::vector<fs::path> entries;
    for (const auto& entry : fs::recursive_directory_iterator(source)) entries.push_back(entry.path());
    std::sort(entries.begin(), entries.end());  // the same order, and the same first error, on every run

    fs::path partial = target;
    partial += ".partial";
    fs::remove_all(partial);
    fs::create_directories(partial);
    try {
        for (const fs::path& path : entries) {
            const fs::path relative = path.lexically_relative(source);
            // Directories are made even when empty, so a folder holding only a .keep still appears
            // in the target.
            if (fs::is_directory(path)) {
                fs::create_directories(partial / relative);
                continue;
            }
            if (Skipped(relative)) continue;
            fs::create_directories((partial / relative).parent_path());
            if (IsTextFile(path))
                WriteWhole(partial / relative, ConvertText(ReadWhole(path), relative.generic_string()));
            else
                fs::copy_file(path, partial / relative, fs::copy_options::overwrite_existing);
        }
    } catch (...) {
        std::error_code ignored;
        fs::remove_all(partial, ignored);
        throw;
    }
    // Until here the previous target is untouched, so any conversion or copy error leaves the old
    // data in place.
    fs::remove_all(target);
    fs::rename(partial, target);
}

}  // namespace demo_tools
