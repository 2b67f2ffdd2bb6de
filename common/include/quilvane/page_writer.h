#pragma once
#include <functional>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "quilvane/data_folder.h"
#include "quilvane/errors.h"

// Generated pages built straight in code page 932: the template's text up to a marker, the
// content written in its place, the rest of the template; one buffer, written in one write.
// No page grows past kLargestFilledPage (file_bounds.h).
namespace quilvane {

// A page that would be larger than kLargestFilledPage; nothing more is written to it.
class PageTooLarge : public IoError {
public:
    using IoError::IoError;
};

// Each append that takes the page past kLargestFilledPage throws PageTooLarge.
class PageWriter {
public:
    // UTF-8 text, converted as it is appended.
    void Text(std::string_view utf8);
    // UTF-8 text with "&", "<", ">" and the double quote as character references.
    void Escaped(std::string_view utf8);
    void Number(long long n);
    // Markup already in code page 932, as it stands.
    void Cp932(std::string_view bytes);
    // Text of a code page 932 file: as it would come back from UTF-8 (AppendCp932Normalized),
    // plain or HTML-escaped. Files need not be decoded to be shown.
    void Cp932Text(std::string_view bytes);
    void EscapedCp932(std::string_view bytes);

    // Room for a page of about this many bytes (kLargestFilledPage at most), so it is not
    // copied as it grows; memory not written is never touched.
    void Reserve(std::size_t bytes);

    const std::string& Bytes() const { return page_; }
    std::size_t Size() const { return page_.size(); }

    // Creates or replaces the file with the page followed by CR LF, in one write under the
    // file's lock (a "line write": the template's line breaks are already gone).
    void WriteAsOneLine(const DataPath& path);

private:
    friend class PageTemplate;  // copies a marker's content to its later occurrences
    // Copies bytes [from, from + length) of the page to its end.
    void Repeat(std::size_t from, std::size_t length);
    // Throws PageTooLarge when the page has grown past its bound.
    void Bounded() const;

    std::string page_;
};

// What goes in place of a marker: written once at its first occurrence, copied at the others.
struct MarkerContent {
    std::string_view marker;  // ASCII
    std::function<void(PageWriter&)> write;
};

// A page template: its lines (code page 932) joined without line breaks.
class PageTemplate {
public:
    explicit PageTemplate(const DataPath& path);

    // Writes the template into page with every occurrence of each marker replaced by its
    // content, left to right in one pass; where markers overlap, the one that starts first
    // (the first given, when they start together) is replaced. The content is never searched
    // for markers. An empty marker or one the template lacks changes nothing (its content is not
    // written). Throws PageTooLarge, naming the template, when the page would be larger than
    // kLargestFilledPage.
    void Fill(PageWriter& page, std::initializer_list<MarkerContent> contents = {}) const;

private:
    friend class FilledPage;  // fills with the contents it has gathered
    void Fill(PageWriter& page, std::span<const MarkerContent> contents) const;
    void FillInOnePass(PageWriter& page, std::span<const MarkerContent> contents) const;

    std::string name_;  // for the message that refuses its page
    std::string text_;
};

// A page generated from a template: the content of each marker is given by name, then the
// page is filled in one pass. The first content given for a marker is the one written (a
// marker filled once is gone), and no content is searched for markers.
class FilledPage {
public:
    explicit FilledPage(const DataPath& templateFile);

    // UTF-8 text at every occurrence of the marker.
    FilledPage& Put(std::string_view marker, std::string text);
    // Content written straight into the page, for pages of many rows.
    FilledPage& Write(std::string_view marker, std::function<void(PageWriter&)> write);

    // The page in code page 932, without a final line break.
    PageWriter Filled() const;

private:
    bool Given(std::string_view marker) const;

    PageTemplate template_;
    std::vector<std::pair<std::string, std::function<void(PageWriter&)>>> contents_;
};

}  // namespace quilvane
