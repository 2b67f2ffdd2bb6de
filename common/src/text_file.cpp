#include "quilvane/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <random>

#include "io_error_text.h"
#include "quilvane/cp932.h"
#include "quilvane/errors.h"
#include "quilvane/locked_file.h"

namespace quilvane {

namespace {

const std::string kLineEnd = "\r\n";

// Calls fn(begin, length) for each line of bytes; a CR before the LF belongs to the break.
template <class Fn>
void ForEachLineOf(std::string_view bytes, Fn&& fn) {
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t lf = bytes.find('\n', start);
        std::size_t end = lf == std::string_view::npos ? bytes.size() : lf;
        std::size_t length = end - start;
        if (lf != std::string_view::npos && length > 0 && bytes[end - 1] == '\r') --length;
        fn(bytes.substr(start, length));
        if (lf == std::string_view::npos) break;
        start = lf + 1;
    }
}

void WriteWhole(const std::string& path, const std::string& bytes) {
    LockedFile file(path, LockedFile::Mode::Rewrite);
    file.Write(bytes);
}

std::string FolderOf(const std::string& path) {
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

std::vector<std::string> SplitLines(std::string_view text) {
    std::vector<std::string> lines;
    ForEachLineOf(text, [&](std::string_view line) { lines.emplace_back(line); });
    return lines;
}

std::string ReadBytes(const std::string& path) {
    LockedFile file(path, LockedFile::Mode::Read);
    return file.ReadAll();
}

std::vector<std::string> ReadLines(const std::string& path) {
    std::vector<std::string> lines;
    ForEachLine(path, [&](const std::string& line) { lines.push_back(line); });
    return lines;
}

void ForEachLine(const std::string& path, const std::function<void(const std::string&)>& fn) {
    // The file is closed before fn runs, so fn may open the same file again.
    const std::string bytes = ReadBytes(path);
    ForEachLineOf(bytes, [&](std::string_view line) { fn(FromCp932(line)); });
}

void ForEachCp932Line(const std::string& path, const std::function<void(std::string_view)>& fn) {
    const std::string bytes = ReadBytes(path);
    ForEachLineOf(bytes, fn);
}

void ForEachLineIn(std::string_view bytes, const std::function<void(std::string_view)>& fn) {
    ForEachLineOf(bytes, fn);
}

void WriteAsOneLine(const std::string& path, std::string_view text) { WriteWhole(path, ToCp932(text) + kLineEnd); }

void WriteCp932(const std::string& path, const std::string& bytes) {
    // Written over the old page, never emptied first: ext4 flushes a file emptied in place to
    // disk when it is closed (auto_da_alloc), which made each page wait for the disk.
    LockedFile file(path, LockedFile::Mode::Overwrite);
    file.Truncate(bytes);
}

void WriteLines(const std::string& path, const std::vector<std::string>& lines) {
    std::string bytes;
    for (const std::string& line : lines) {
        bytes += ToCp932(line);
        bytes += kLineEnd;
    }
    WriteWhole(path, bytes);
}

void AppendLine(const std::string& path, std::string_view line) {
    LockedFile file(path, LockedFile::Mode::Append);
    // One write call under the exclusive lock, after a torn tail is cut back: a record is
    // never split by another machine's append nor glued onto a dead one.
    file.AppendRecord(ToCp932(line) + kLineEnd);
}

bool CreateIfMissing(const std::string& path) {
    int fd;
    do {
        fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        if (errno == EEXIST) return false;
        throw IoError(IoErrorText("Cannot create file", path, errno));
    }
    ::close(fd);
    try {
        LockedFile file(path, LockedFile::Mode::Append);
        file.Write(kLineEnd);
    } catch (...) {
        // Leave no empty file behind, so that the next attempt creates it again.
        ::unlink(path.c_str());
        throw;
    }
    return true;
}

void ReplaceFileAtomically(const std::string& path, std::string_view cp932Bytes) {
    // A reader (the browser, another machine) sees either the old file or the new one,
    // never a half-written one.
    std::random_device random;
    std::string temp;
    int fd = -1;
    for (int attempt = 0; fd < 0; ++attempt) {
        temp = FolderOf(path) + "/." + path.substr(path.rfind('/') + 1) + "." + std::to_string(random()) + ".tmp";
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && (errno != EEXIST || attempt > 100)) throw IoError(IoErrorText("Cannot create file", temp, errno));
    }
    std::size_t done = 0;
    while (done < cp932Bytes.size()) {
        ssize_t n = ::write(fd, cp932Bytes.data() + done, cp932Bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            int error = errno;
            ::close(fd);
            ::unlink(temp.c_str());
            throw IoError(IoErrorText("Cannot write file", temp, error));
        }
        done += static_cast<std::size_t>(n);
    }
    if (::close(fd) != 0 || ::rename(temp.c_str(), path.c_str()) != 0) {
        int error = errno;
        ::unlink(temp.c_str());
        throw IoError(IoErrorText("Cannot replace file", path, error));
    }
}

bool FileExists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

}  // namespace quilvane
