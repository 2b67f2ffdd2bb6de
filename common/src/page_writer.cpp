#include "quilvane/page_writer.h"

#include <vector>

#include "quilvane/cp932.h"
#include "quilvane/text_file.h"

namespace quilvane {

namespace {

// The first occurrence of marker in the template's bytes at or after `from` (a character
// boundary) that starts on a character boundary, stepping as the decoder does: a lead byte
// takes its trail byte with it only when that is a valid one.
std::size_t FindMarker(std::string_view text, std::string_view marker, std::size_t from) {
    if (marker.empty()) return std::string_view::npos;
    for (std::size_t i = from; i + marker.size() <= text.size();) {
        if (text.compare(i, marker.size(), marker) == 0) return i;
        const auto trail = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
        const bool pair = IsCp932LeadByte(static_cast<unsigned char>(text[i])) && trail >= 0x40 && trail <= 0xFC &&
                          trail != 0x7F;
        i += pair ? 2 : 1;
    }
    return std::string_view::npos;
}

}  // namespace

void PageWriter::Text(std::string_view utf8) { AppendCp932(page_, utf8); }

void PageWriter::Escaped(std::string_view utf8) {
    for (;;) {
        const std::size_t at = utf8.find_first_of("&<>\"");
        AppendCp932(page_, utf8.substr(0, at));
        if (at == std::string_view::npos) return;
        switch (utf8[at]) {
            case '&': page_ += "&amp;"; break;
            case '<': page_ += "&lt;"; break;
            case '>': page_ += "&gt;"; break;
            default: page_ += "&quot;"; break;
        }
        utf8.remove_prefix(at + 1);
    }
}

void PageWriter::Number(long long n) { page_ += std::to_string(n); }

void PageWriter::Repeat(std::size_t from, std::size_t length) {
    page_.reserve(page_.size() + length);  // no reallocation while the page copies from itself
    page_.append(page_.data() + from, length);
}

void PageWriter::WriteAsOneLine(const std::string& path) {
    page_ += "\r\n";
    try {
        WriteCp932(path, page_);
    } catch (...) {
        page_.resize(page_.size() - 2);
        throw;
    }
    page_.resize(page_.size() - 2);
}

PageTemplate::PageTemplate(const std::string& path) {
    ForEachCp932Line(path, [this](std::string_view line) { text_ += line; });
}

void PageTemplate::Fill(PageWriter& page, std::initializer_list<MarkerContent> contents) const {
    struct Written {
        std::size_t from = 0, length = 0;
        bool done = false;
    };
    std::vector<Written> written(contents.size());
    const std::string_view text = text_;
    std::size_t start = 0;
    for (;;) {
        // The marker that occurs first from here on.
        std::size_t at = std::string_view::npos, which = 0, k = 0;
        for (const MarkerContent& content : contents) {
            const std::size_t found = FindMarker(text, content.marker, start);
            if (found < at) at = found, which = k;
            ++k;
        }
        page.Cp932(text.substr(start, at - start));
        if (at == std::string_view::npos) return;
        Written& w = written[which];
        if (w.done) {
            page.Repeat(w.from, w.length);
        } else {
            w.from = page.Size();
            (contents.begin() + which)->write(page);
            w.length = page.Size() - w.from;
            w.done = true;
        }
        start = at + (contents.begin() + which)->marker.size();
    }
}

}  // namespace quilvane
