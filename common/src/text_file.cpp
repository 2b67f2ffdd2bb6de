#include "quilvane/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <optional>
#include <random>

#include "io_error_text.h"
#include "quilvane/cp932.h"
#include "quilvane/descriptor.h"
#include "quilvane/errors.h"
#include "quilvane/line_split.h"
#include "quilvane/locked_file.h"

namespace quilvane {

namespace {

const std::string kLineEnd = "\r\n";

// Calls fn(line) for each line of bytes; a last line without a break is a line too.
template <class Fn>
void ForEachLineOf(std::string_view bytes, Fn&& fn) {
    const std::string_view last = ForEachEndedLine(bytes, fn);
    if (!last.empty()) fn(last.size() > kLongestLine ? std::string_view() : last);
}

void WriteWhole(const DataPath& path, const std::string& bytes) {
    LockedFile file(path, LockedFile::Mode::Rewrite);
    file.Write(bytes);
}

// The bytes of a file a listing found; nothing when it is not there (as ReadLinesIfPresent).
// `open` opens it by OpenIfPresent, from the data folder or from a folder held for the request.
template <class Open>
std::optional<std::string> ReadBytesIfPresent(FileKind kind, Open&& open) {
    const std::unique_ptr<LockedFile> file = open();
    if (!file) return std::nullopt;
    return file->ReadAll(kind);
}

std::optional<std::string> ReadBytesIfPresent(const DataPath& path, FileKind kind) {
    return ReadBytesIfPresent(kind, [&] { return LockedFile::OpenIfPresent(path, LockedFile::Mode::Read); });
}

std::vector<std::string> DecodedLines(const std::string& bytes) {
    std::vector<std::string> lines;
    ForEachLineOf(bytes, [&](std::string_view line) { lines.push_back(FromCp932(line)); });
    return lines;
}

}  // namespace

std::string ReadBytes(const DataPath& path, FileKind kind) {
    LockedFile file(path, LockedFile::Mode::Read);
    return file.ReadAll(kind);
}

std::vector<std::string> ReadLines(const DataPath& path, FileKind kind) {
    std::vector<std::string> lines;
    ForEachLine(path, kind, [&](const std::string& line) { lines.push_back(line); });
    return lines;
}

std::vector<std::string> ReadLines(const HeldFolder& folder, const DataPath& path, FileKind kind) {
    LockedFile file(folder, path, LockedFile::Mode::Read);
    return DecodedLines(file.ReadAll(kind));
}

std::optional<std::vector<std::string>> ReadLinesIfPresent(const DataPath& path, FileKind kind) {
    const std::optional<std::string> bytes = ReadBytesIfPresent(path, kind);
    if (!bytes) return std::nullopt;
    return DecodedLines(*bytes);
}

std::optional<std::vector<std::string>> ReadLinesIfPresent(const HeldFolder& folder, const DataPath& path,
                                                           FileKind kind) {
    const std::optional<std::string> bytes =
        ReadBytesIfPresent(kind, [&] { return LockedFile::OpenIfPresent(folder, path, LockedFile::Mode::Read); });
    if (!bytes) return std::nullopt;
    return DecodedLines(*bytes);
}

void ForEachLine(const DataPath& path, FileKind kind, const std::function<void(const std::string&)>& fn) {
    // The file is closed before fn runs, so fn may open the same file again.
    const std::string bytes = ReadBytes(path, kind);
    ForEachLineOf(bytes, [&](std::string_view line) { fn(FromCp932(line)); });
}

void ForEachCp932Line(const DataPath& path, FileKind kind, const std::function<void(std::string_view)>& fn) {
    const std::string bytes = ReadBytes(path, kind);
    ForEachLineOf(bytes, fn);
}

void ForEachLineIn(std::string_view bytes, const std::function<void(std::string_view)>& fn) {
    ForEachLineOf(bytes, fn);
}

std::string RecordLineBytes(const DataPath& path, std::string_view line) {
    std::string bytes = ToCp932(line);
    if (bytes.size() > kLongestLine)
        throw IoError("Cannot write file " + path.Full() + ": a line longer than " +
                      std::to_string(kLongestLine / kMiB) + " MB");
    return bytes + kLineEnd;
}

void WriteAsOneLine(const DataPath& path, std::string_view text) { WriteWhole(path, ToCp932(text) + kLineEnd); }

void WriteCp932(const DataPath& path, const std::string& bytes) {
    // Written over the old page, never emptied first: ext4 flushes a file emptied in place to
    // disk when it is closed (auto_da_alloc), which made each page wait for the disk.
    LockedFile file(path, LockedFile::Mode::Overwrite);
    file.Truncate(bytes);
}

void AppendLine(const DataPath& path, std::string_view line) {
    LockedFile file(path, LockedFile::Mode::Append);
    // One write call under the exclusive lock, after a torn tail is cut back: a record is
    // never split by another machine's append nor glued onto a dead one.
    file.AppendRecord(RecordLineBytes(path, line));
}

bool AppendLineIfPresent(const DataPath& path, std::string_view line) {
    const std::unique_ptr<LockedFile> file = LockedFile::OpenIfPresent(path, LockedFile::Mode::Append);
    if (!file) return false;
    file->AppendRecord(RecordLineBytes(path, line));
    return true;
}

void AppendLineCreating(const DataPath& path, std::string_view line) {
    LockedFile file(path, LockedFile::Mode::AppendCreating);
    // A file made just now starts with its one empty line, as start-up creates it.
    file.AppendRecord((file.Size() == 0 ? kLineEnd : std::string()) + RecordLineBytes(path, line));
}

bool CreateIfMissing(const DataPath& path) {
    const Descriptor created(OpenBelow(path, O_WRONLY | O_CREAT | O_EXCL));
    if (!created) {
        // A link in its place is no file of this machine; the next write to it says so.
        if (errno == EEXIST) return false;
        const int error = errno;
        if (error == ELOOP) throw LinkRefused(DataIoErrorText("Cannot create file", path, error));
        throw IoError(DataIoErrorText("Cannot create file", path, error), error);
    }
    try {
        LockedFile file(path, LockedFile::Mode::Append);
        file.Write(kLineEnd);
    } catch (...) {
        // Leave no empty file behind, so that the next attempt creates it again.
        UnlinkBelow(path);
        throw;
    }
    return true;
}

void ReplaceFileAtomically(const DataPath& path, std::string_view cp932Bytes) {
    // A reader (the browser, another machine) sees either the old file or the new one,
    // never a half-written one.
    std::random_device random;
    std::optional<DataPath> temp;
    Descriptor fd;
    for (int attempt = 0; !fd; ++attempt) {
        // Appended piece by piece: GCC 12 at -O3 falsely reports -Wrestrict on "literal" + std::string&&.
        std::string name = ".";
        name += path.Name();
        name += '.';
        name += std::to_string(random());
        name += ".tmp";
        temp = path.Folder() / name;
        fd.Reset(OpenBelow(*temp, O_WRONLY | O_CREAT | O_EXCL));
        if (!fd && (errno != EEXIST || attempt > 100))
            throw IoError(DataIoErrorText("Cannot create file", *temp, errno));
    }
    if (!WriteAll(fd.Get(), cp932Bytes)) {
        const int error = errno;
        fd.Reset();
        UnlinkBelow(*temp);
        throw IoError(DataIoErrorText("Cannot write file", *temp, error));
    }
    if (!fd.Close() || RenameBelow(*temp, path) != 0) {
        const int error = errno;
        UnlinkBelow(*temp);
        throw IoError(DataIoErrorText("Cannot replace file", path, error));
    }
}

bool ReplaceSecondNamed(const DataPath& path, FileKind kind,
                        const std::function<std::string(const std::string& bytes, bool more)>& content) {
    // The old file stays locked until its replacement stands, so no second machine replaces
    // the new file too.
    const std::unique_ptr<LockedFile> old = LockedFile::OpenSecondNamed(path);
    if (!old) return false;
    bool more = false;
    const std::string bytes = old->ReadHead(kind, more);
    ReplaceFileAtomically(path, content(bytes, more));
    return true;
}

}  // namespace quilvane
