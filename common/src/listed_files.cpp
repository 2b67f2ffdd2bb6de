/*
 * Gathers files for one request and collects failures instead of passing them on. Listing errors
 * become notes, read errors are counted by reason, and reads that would pass the request's byte
 * total are skipped and counted. Notes turns this shared state into text, and NoteRow and
 * NoteParagraph turn it into HTML. Once one read is skipped for the total, every later read is
 * skipped too.
 */
#include "quilvane/listed_files.h"

#include <cstring>
#include <memory>

#include "quilvane/errors.h"
#include "quilvane/file_search.h"
#include "quilvane/locked_file.h"
#include "quilvane/text_file.h"
#include "quilvane/text_util.h"

namespace quilvane {

namespace {

// Why a file was left out, in the words the note uses.
struct FailureWords {
    IoFailure failure;
    const char* why;
};
// Failures missing from this table fall back to the system error text, or to "unreadable" when
// there is no error code.
constexpr FailureWords kWhy[] = {
    {IoFailure::Denied, "not readable"}, {IoFailure::TooLarge, "too large"}, {IoFailure::Held, "in use"},
    {IoFailure::NotAFile, "not a file"}, {IoFailure::Link, "a link"},        {IoFailure::Missing, "gone"},
};

std::string WhyOf(const IoError& error) {
    for (const FailureWords& words : kWhy)
        if (words.failure == error.Failure()) return words.why;
    return error.Error() != 0 ? std::strerror(error.Error()) : "unreadable";
}

// Gives "1 file" or "3 files".
std::string Files(std::size_t count) { return std::to_string(count) + (count == 1 ? " file" : " files"); }

}  // namespace

// An IoError from the search becomes a note carrying its message, and an empty list is returned so
// the page goes on.
template <class Search>
std::vector<std::string> ListedFiles::Listing(Search&& search) {
    try {
        return search();
    } catch (const IoError& e) {
        unlisted_.push_back(e.what());
    }
    return {};
}

std::vector<std::string> ListedFiles::List(const DataPath& folder, std::string_view pattern) {
    return Listing([&] { return FindFiles(folder, pattern, Unlistable::Fails); });
}

std::vector<std::string> ListedFiles::List(const HeldFolder& folder, std::string_view pattern) {
    return Listing([&] { return FindFiles(folder, pattern, Unlistable::Fails); });
}

std::vector<std::string> ListedFiles::ListInAnyOrder(const DataPath& folder, std::string_view pattern) {
    return Listing([&] { return FindFilesInAnyOrder(folder, pattern, Unlistable::Fails); });
}

template <class Open>
std::optional<std::string> ListedFiles::ReadOpened(Open&& open, FileKind kind) {
    // After the first skip, any later read is skipped and counted, even one small enough to fit.
    if (notRead_ > 0) {
        ++notRead_;
        return std::nullopt;
    }
    try {
        const std::unique_ptr<LockedFile> file = open();
        // OpenIfPresent gives null for an absent file, which is neither counted nor noted.
        if (!file) return std::nullopt;
        // A file past its own bound is refused by ReadAll without a byte read; one within it
        // that would take the request past its bound ends the reading.
        const std::size_t size = file->Size();
        // A file larger than its kind's bound skips this test and reaches ReadAll, which throws
        // TooLarge; it is then counted as "too large", not as not read.
        if (size <= BoundOf(kind).bytes && read_ + size > kLargestRequestRead) {
            ++notRead_;
            return std::nullopt;
        }
        std::string bytes = file->ReadAll(kind);
        // Counts the bytes actually read, which may differ from the earlier size if the file
        // changed.
        read_ += bytes.size();
        return bytes;
    } catch (const IoError& e) {
        const std::string why = WhyOf(e);
        // Reasons stay in first-seen order, with a count for each. For example, two denied files
        // and one held file give ("not readable", 2) and ("in use", 1).
        for (auto& [reason, count] : unreadable_)
            if (reason == why) {
                ++count;
                return std::nullopt;
            }
        unreadable_.emplace_back(why, 1);
    }
    return std::nullopt;
}

std::optional<std::string> ListedFiles::Read(const DataPath& folder, std::string_view name, FileKind kind) {
    return ReadOpened([&] { return LockedFile::OpenIfPresent(folder.Entry(name), LockedFile::Mode::Read); }, kind);
}

std::optional<std::string> ListedFiles::Read(const HeldFolder& folder, std::string_view name, FileKind kind) {
    return ReadOpened(
        [&] { return LockedFile::OpenIfPresent(folder, folder.Path().Entry(name), LockedFile::Mode::Read); }, kind);
}

bool ListedFiles::ForEachLine(const DataPath& folder, std::string_view name, FileKind kind,
                              const std::function<void(std::string_view)>& fn) {
    // Returns false both for a missing file and for one that was not read.
    const std::optional<std::string> bytes = Read(folder, name, kind);
    if (!bytes) return false;
    ForEachLineIn(*bytes, fn);
    return true;
}

std::vector<std::string> ListedFiles::Notes() const {
    // Listing notes come first, then one summary line per kind of loss.
    std::vector<std::string> notes = unlisted_;
    if (!unreadable_.empty()) {
        std::size_t files = 0;
        std::string why;
        for (const auto& [reason, count] : unreadable_) {
            files += count;
            why += (why.empty() ? "" : ", ") + reason;
        }
        // For example: "3 files could not be read: not readable, in use".
        notes.push_back(Files(files) + " could not be read: " + why);
    }
    if (notRead_ > 0)
        notes.push_back("Reading stopped at " + std::to_string(kLargestRequestRead / kMiB) + " MB: " + Files(notRead_) +
                        " not read");
    if (notShown_ > 0)
        notes.push_back("The page stopped at " + std::to_string(kLargestPage / kMiB) +
                        " MB: " + std::to_string(notShown_) + " more not shown");
    return notes;
}

namespace {

std::string EscapedLines(const std::vector<std::string>& notes) {
    std::string text;
    // Each note is escaped on its own, and the notes are joined with <br>.
    for (std::size_t i = 0; i < notes.size(); ++i) text += (i ? "<br>" : "") + EscapeHtml(notes[i]);
    return text;
}

}  // namespace

std::string ListedFiles::NoteRow(int columns) const {
    const std::vector<std::string> notes = Notes();
    // Returns an empty string when there are no notes, so callers can append the result without
    // checking.
    if (notes.empty()) return {};
    return "<tr><td colspan=\"" + std::to_string(columns) + "\">" + EscapedLines(notes) + "</td></tr>\r\n";
}

std::string ListedFiles::NoteParagraph() const {
    const std::vector<std::string> notes = Notes();
    if (notes.empty()) return {};
    return "<p>" + EscapedLines(notes) + "</p>\r\n";
}

}  // namespace quilvane
