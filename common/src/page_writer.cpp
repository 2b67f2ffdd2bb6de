#include "quilvane/page_writer.h"

#include <algorithm>
#include <vector>

#include "quilvane/cp932.h"
#include "quilvane/file_bounds.h"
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

std::string TooLarge(const std::string& page) {
    return "Cannot make " + page + ": larger than " + std::to_string(kLargestFilledPage / kMiB) +
           " MB, more than any page of this system";
}

}  // namespace

void PageWriter::Bounded() const {
    if (page_.size() > kLargestFilledPage) throw PageTooLarge(TooLarge("the page"));
}

void PageWriter::Cp932(std::string_view bytes) {
    page_ += bytes;
    Bounded();
}

void PageWriter::Text(std::string_view utf8) {
    AppendCp932(page_, utf8);
    Bounded();
}

void PageWriter::Escaped(std::string_view utf8) {
    EscapeInto(page_, utf8, [this](std::string_view piece) { AppendCp932(page_, piece); });
    Bounded();
}

void PageWriter::Cp932Text(std::string_view bytes) {
    AppendCp932Normalized(page_, bytes);
    Bounded();
}

void PageWriter::EscapedCp932(std::string_view bytes) {
    // One pass: the copy stops at each byte to escape.
    for (;;) {
        const std::size_t at = AppendCp932Normalized(page_, bytes, &kEscaped);
        if (at == bytes.size()) return Bounded();
        page_ += Reference(bytes[at]);
        bytes.remove_prefix(at + 1);
    }
}

void PageWriter::Reserve(std::size_t bytes) { page_.reserve(std::min(bytes, kLargestFilledPage)); }

void PageWriter::Number(long long n) {
    page_ += std::to_string(n);
    Bounded();
}

void PageWriter::Repeat(std::size_t from, std::size_t length) {
    // Refused before the copy: a template of markers would otherwise copy without end.
    if (page_.size() + length > kLargestFilledPage) throw PageTooLarge(TooLarge("the page"));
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

PageTemplate::PageTemplate(const DataPath& path) : name_(path.Full()) {
    ForEachCp932Line(path, FileKind::Text, [this](std::string_view line) { text_ += line; });
}

void PageTemplate::Fill(PageWriter& page, std::initializer_list<MarkerContent> contents) const {
    Fill(page, std::span<const MarkerContent>(contents.begin(), contents.size()));
}

void PageTemplate::Fill(PageWriter& page, std::span<const MarkerContent> contents) const {
    try {
        FillInOnePass(page, contents);
    } catch (const PageTooLarge&) {
        throw PageTooLarge(TooLarge("the page from " + name_));
    }
}

void PageTemplate::FillInOnePass(PageWriter& page, std::span<const MarkerContent> contents) const {
    const std::string_view text = text_;
    // Each marker's next occurrence at or after where the page's template text has got to, and
    // where its content went on the page once written. An occurrence is looked for again only
    // when the template has been written past it, so each marker's searches together read the
    // template once.
    struct Marker {
        std::string_view text;
        std::size_t next = 0;
        std::size_t from = 0, length = 0;
        bool written = false;
    };
    std::vector<Marker> markers;
    markers.reserve(contents.size());
    for (const MarkerContent& content : contents)
        markers.push_back({content.marker, FindCp932(text, content.marker)});
    std::size_t start = 0;
    for (;;) {
        std::size_t which = 0;
        for (std::size_t k = 1; k < markers.size(); ++k)
            if (markers[k].next < markers[which].next) which = k;
        const std::size_t at = markers.empty() ? std::string_view::npos : markers[which].next;
        page.Cp932(text.substr(start, at - start));
        if (at == std::string_view::npos) return;
        Marker& m = markers[which];
        if (m.written) {
            page.Repeat(m.from, m.length);
        } else {
            m.from = page.Size();
            contents[which].write(page);
            m.length = page.Size() - m.from;
            m.written = true;
        }
        // Markers are ASCII, so their end is a character boundary to search on from.
        start = at + m.text.size();
        for (Marker& other : markers)
            if (other.next < start) other.next = FindCp932(text, other.text, start);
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
