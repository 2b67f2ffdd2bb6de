#include "quilvane/page_writer.h"

#include <vector>

#include "quilvane/cp932.h"
#include "quilvane/text_file.h"

namespace quilvane {

namespace {

// The bytes HTML escaping replaces; all below 0x40, so never part of a double-byte character.
const std::array<bool, 256> kEscaped = [] {
    std::array<bool, 256> is{};
    is['&'] = is['<'] = is['>'] = is['"'] = true;
    return is;
}();

const char* Reference(char c) {
    switch (c) {
        case '&':
            return "&amp;";
        case '<':
            return "&lt;";
        case '>':
            return "&gt;";
        default:
            return "&quot;";
    }
}

// Calls append(piece) for each piece between the escaped bytes and writes their references.
template <class Append>
void EscapeInto(std::string& page, std::string_view text, Append&& append) {
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (!kEscaped[static_cast<unsigned char>(text[i])]) continue;
        append(text.substr(start, i - start));
        page += Reference(text[i]);
        start = i + 1;
    }
    append(text.substr(start));
}

}  // namespace

void PageWriter::Text(std::string_view utf8) { AppendCp932(page_, utf8); }

void PageWriter::Escaped(std::string_view utf8) {
    EscapeInto(page_, utf8, [this](std::string_view piece) { AppendCp932(page_, piece); });
}

void PageWriter::Cp932Text(std::string_view bytes) { AppendCp932Normalized(page_, bytes); }

void PageWriter::EscapedCp932(std::string_view bytes) {
    // One pass: the copy stops at each byte to escape.
    for (;;) {
        const std::size_t at = AppendCp932Normalized(page_, bytes, &kEscaped);
        if (at == bytes.size()) return;
        page_ += Reference(bytes[at]);
        bytes.remove_prefix(at + 1);
    }
}

void PageWriter::Reserve(std::size_t bytes) { page_.reserve(bytes); }

void PageWriter::Number(long long n) { page_ += std::to_string(n); }

void PageWriter::Repeat(std::size_t from, std::size_t length) {
    page_.reserve(page_.size() + length);  // no reallocation while the page copies from itself
    page_.append(page_.data() + from, length);
}

void PageWriter::WriteAsOneLine(const DataPath& path) {
    page_ += "\r\n";
    try {
        WriteCp932(path, page_);
    } catch (...) {
        page_.resize(page_.size() - 2);
        throw;
    }
    page_.resize(page_.size() - 2);
}

PageTemplate::PageTemplate(const DataPath& path) {
    ForEachCp932Line(path, FileKind::Text, [this](std::string_view line) { text_ += line; });
}

void PageTemplate::Fill(PageWriter& page, std::initializer_list<MarkerContent> contents) const {
    Fill(page, std::span<const MarkerContent>(contents.begin(), contents.size()));
}

void PageTemplate::Fill(PageWriter& page, std::span<const MarkerContent> contents) const {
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
            const std::size_t found = FindCp932(text, content.marker, start);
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

FilledPage::FilledPage(const DataPath& templateFile) : template_(templateFile) {}

bool FilledPage::Given(std::string_view marker) const {
    for (const auto& content : contents_)
        if (content.first == marker) return true;
    return false;
}

FilledPage& FilledPage::Put(std::string_view marker, std::string text) {
    return Write(marker, [text = std::move(text)](PageWriter& page) { page.Text(text); });
}

FilledPage& FilledPage::Write(std::string_view marker, std::function<void(PageWriter&)> write) {
    if (!Given(marker)) contents_.emplace_back(std::string(marker), std::move(write));
    return *this;
}

PageWriter FilledPage::Filled() const {
    std::vector<MarkerContent> contents;
    contents.reserve(contents_.size());
    for (const auto& content : contents_) contents.push_back({content.first, content.second});
    PageWriter page;
    template_.Fill(page, contents);
    return page;
}

}  // namespace quilvane
