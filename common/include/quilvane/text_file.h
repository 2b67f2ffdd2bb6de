#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "quilvane/data_folder.h"
#include "quilvane/file_bounds.h"

// Text files of the shared data folder: code page 932 on disk, UTF-8 in memory, CR LF line
// ends written, LF or CR LF accepted on reading (a last line without a break too).
// Every open takes an advisory lock (shared to read, exclusive to write or append), retried
// for about 1.5 s before an IoError, which stands in for the "read sharing only" opens
// several machines rely on. Failures throw quilvane::IoError with a message naming the file.
// Every file is a DataPath: nothing is read or written through a symbolic link, nor written
// through a hard link (LinkRefused). Every read names the kind of file it reads: a file larger
// than its kind's bound is refused with an IoError, and a line longer than kLongestLine reads
// as an empty line.
namespace quilvane {

// The lines of a file, line breaks removed.
std::vector<std::string> ReadLines(const DataPath& path, FileKind kind);
// The same for a file a listing found, which a list or report passes over when it is not
// there: nothing when the file is missing (gone since the listing), or a symbolic link or a pipe
// stands in its place. Any other failure (this account may not read it, too large, held) is an
// IoError whose kind says which.
std::optional<std::vector<std::string>> ReadLinesIfPresent(const DataPath& path, FileKind kind);
// The same, opened from a folder held open when the file is one of its own.
std::vector<std::string> ReadLines(const HeldFolder& folder, const DataPath& path, FileKind kind);
std::optional<std::vector<std::string>> ReadLinesIfPresent(const HeldFolder& folder, const DataPath& path,
                                                           FileKind kind);

// Calls fn(line) for each line without holding the whole file in memory as lines.
void ForEachLine(const DataPath& path, FileKind kind, const std::function<void(const std::string&)>& fn);

// Calls fn(line) with each line as it stands in the file (code page 932, line break removed),
// for readers that look at a few ASCII bytes of every line and decode only what they show.
// The file is read whole in one read under its lock and closed before fn runs.
void ForEachCp932Line(const DataPath& path, FileKind kind, const std::function<void(std::string_view)>& fn);

// The same over bytes already read: fn sees parts of `bytes`.
void ForEachLineIn(std::string_view bytes, const std::function<void(std::string_view)>& fn);

// A line as a record file holds it: code page 932 and CR LF. An IoError naming `path` when it
// is longer than kLongestLine: no reader would take it back as a record, so it is not written.
std::string RecordLineBytes(const DataPath& path, std::string_view line);

// Creates or replaces the file with `text` followed by CR LF (one "line write": line breaks
// inside text stay as they are).
void WriteAsOneLine(const DataPath& path, std::string_view text);

// Creates or replaces the file with bytes already in code page 932, in one write over the
// old content (LockedFile::Truncate), for pages rewritten at every request.
void WriteCp932(const DataPath& path, const std::string& bytes);

// Appends `line` + CR LF to an existing file; an IoError when the file is missing, or when the
// line is longer than kLongestLine (no reader would take it for a record). A torn last line
// left by a failed or killed append is cut back first; a failed append leaves the file as it
// was (LockedFile::AppendRecord).
void AppendLine(const DataPath& path, std::string_view line);

// The same for a file that may have gone: false, with nothing written, when it is missing,
// was deleted while its lock was awaited, or a symbolic link or a pipe stands in its place. A
// file with a second name (a hard link) is there but never written: LinkRefused.
bool AppendLineIfPresent(const DataPath& path, std::string_view line);

// The same for a machine's own file, which it re-creates: a missing file is created as one
// empty line with the record after it, all under one lock, so a clearing between the test and
// the append never makes the append fail.
void AppendLineCreating(const DataPath& path, std::string_view line);

// Creates the file holding exactly CR LF when no file of that name exists (atomically:
// never replaces a file that appears meanwhile). Returns true when it created the file.
// An IoError when the folder is missing or the file cannot be created.
bool CreateIfMissing(const DataPath& path);

// Writes to a temporary name in the same folder and renames it over `path`.
void ReplaceFileAtomically(const DataPath& path, std::string_view cp932Bytes);

// Gives a machine's own file back when it has a second name (a hard link a pupil made, which
// no writer writes through): a new file of its own, holding content(the old bytes up to its
// kind's bound, whether the old file held more), takes its place under the same name, while
// the other name keeps the old file untouched. False, with nothing done, when no file with a
// second name stands there (missing, a symbolic link, or replaced already by another machine).
bool ReplaceSecondNamed(const DataPath& path, FileKind kind,
                        const std::function<std::string(const std::string& bytes, bool more)>& content);

// Raw whole-file read of bytes (no conversion), under a shared lock.
std::string ReadBytes(const DataPath& path, FileKind kind);

}  // namespace quilvane
