#pragma once
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "quilvane/data_folder.h"
#include "quilvane/file_bounds.h"
#include "quilvane/locked_file.h"

// A list or report over the files a listing found (every pupil's log, every profile record):
// any pupil may write those files, so one of them that cannot be taken (not readable by this
// account, past its kind's bound, held under a lock past the usual wait) never takes the
// request away from the class. The request goes on past it, reads no more than
// kLargestRequestRead of its files, and says afterwards, under its table, what it left out.
namespace quilvane {

// The most a row showing `bytes` bytes of a file takes of a page: every byte escaped to a
// six-byte reference at worst, and room for its markup and a picture's path.
constexpr std::size_t RowBound(std::size_t bytes) { return 6 * bytes + 64 * 1024; }

class ListedFiles {
public:
    // The names FindFiles gives in name order; a folder that stands there but cannot be listed
    // gives none and is noted (a missing folder holds no files).
    std::vector<std::string> List(const DataPath& folder, std::string_view pattern);
    std::vector<std::string> List(const HeldFolder& folder, std::string_view pattern);
    // The same in the folder's own order, for names only counted.
    std::vector<std::string> ListInAnyOrder(const DataPath& folder, std::string_view pattern);

    // The bytes of a listed file, reached by its name as listed (DataPath::Entry). Nothing when
    // it is gone since the listing (or a link or a pipe stands there now), when it cannot be
    // taken (counted, with why), or once the request has read kLargestRequestRead: from then
    // on no file is read, and each one asked for is counted as not read.
    std::optional<std::string> Read(const DataPath& folder, std::string_view name, FileKind kind);
    std::optional<std::string> Read(const HeldFolder& folder, std::string_view name, FileKind kind);
    // Calls fn(line) for each line of what Read gives (code page 932, breaks removed); false
    // when the file was not read.
    bool ForEachLine(const DataPath& folder, std::string_view name, FileKind kind,
                     const std::function<void(std::string_view)>& fn);

    // What the page's rows may still take; the caller counts what did not fit with NotShown.
    bool Fits(std::size_t pageBytes, std::size_t moreBytes) const { return pageBytes + moreBytes <= kLargestPage; }
    void NotShown(std::size_t count) { notShown_ += count; }

    // What was left out, one sentence each (UTF-8); empty when nothing was.
    std::vector<std::string> Notes() const;
    // The same as the last row of a table of `columns` columns (escaped, CR LF); "" when
    // nothing was left out.
    std::string NoteRow(int columns) const;
    // The same as a paragraph, for a page without a table.
    std::string NoteParagraph() const;

private:
    // search()'s names; none, with the folder noted, when it cannot be listed.
    template <class Search>
    std::vector<std::string> Listing(Search&& search);
    template <class Open>
    std::optional<std::string> ReadOpened(Open&& open, FileKind kind);

    // Files a pupil holds are awaited no longer in all than one file is.
    SharedLockWait lockWait_;
    std::vector<std::string> unlisted_;                            // why each folder was not listed
    std::vector<std::pair<std::string, std::size_t>> unreadable_;  // why, and how many files
    std::size_t read_ = 0;                                         // bytes read so far
    std::size_t notRead_ = 0;                                      // files past the read bound
    std::size_t notShown_ = 0;                                     // past the page's bound
};

}  // namespace quilvane
