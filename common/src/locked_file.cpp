#include "quilvane/locked_file.h"

#include <fcntl.h>
#include <linux/falloc.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <optional>
#include <thread>
#include <vector>

#include "io_error_text.h"
#include "quilvane/errors.h"
#include "quilvane/record_lock.h"

namespace quilvane {

namespace {

// Another machine's open of a shared file lasts milliseconds; wait about that long before
// reporting the file as in use.
constexpr auto kLockWait = std::chrono::milliseconds(1500);
constexpr auto kLockRetryPause = std::chrono::milliseconds(20);
// What a lock is still awaited for once a shared wait is spent: an appender's hold.
constexpr auto kLockMoment = std::chrono::milliseconds(100);

// The wait the innermost SharedLockWait of this thread has left; null when none lives.
thread_local std::chrono::nanoseconds* sharedWaitLeft = nullptr;

int OpenFlags(LockedFile::Mode mode) {
    switch (mode) {
        case LockedFile::Mode::Read:
            return O_RDONLY;
        // Readable too: the appender looks at the file's tail before it writes.
        case LockedFile::Mode::Append:
            return O_RDWR | O_APPEND;
        case LockedFile::Mode::AppendCreating:
            return O_RDWR | O_APPEND | O_CREAT;
        case LockedFile::Mode::ReadWrite:
            return O_RDWR;
        case LockedFile::Mode::Overwrite:
            return O_RDWR | O_CREAT;
        // Never O_TRUNC: truncating before the lock is held would cut a file another
        // machine is still reading.
        case LockedFile::Mode::Rewrite:
            return O_WRONLY | O_CREAT;
    }
    return O_RDONLY;
}

off_t SizeOf(int fd, const std::string& path) {
    struct stat st {};
    if (fstat(fd, &st) != 0) {
        const int error = errno;
        throw IoError(IoErrorText("Cannot read file", path, error), error);
    }
    return st.st_size;
}

bool Creates(LockedFile::Mode mode) { return (OpenFlags(mode) & O_CREAT) != 0; }

// How many names the file has now: 0 once the clearing deleted it while its lock was awaited.
// Unknown counts as one.
nlink_t NamesOf(int fd) {
    struct stat st {};
    return fstat(fd, &st) == 0 ? st.st_nlink : 1;
}

// How often a file is opened again that keeps being deleted under the opener.
constexpr int kReopenAttempts = 20;

// Whole-file lock, retried while another process holds a conflicting one.
void LockWaiting(int fd, short type, const std::string& path) {
    const auto start = std::chrono::steady_clock::now();
    const std::chrono::nanoseconds wait =
        sharedWaitLeft ? std::max<std::chrono::nanoseconds>(*sharedWaitLeft, kLockMoment) : kLockWait;
    const auto deadline = start + wait;
    const auto spend = [&] {
        if (sharedWaitLeft)
            *sharedWaitLeft = std::max(std::chrono::nanoseconds(0),
                                       *sharedWaitLeft - (std::chrono::steady_clock::now() - start));
    };
    for (;;) {
        const int error = LockWholeFile(fd, type, LockWait::Try);
        if (error == 0) return spend();
        const bool held = error == EACCES || error == EAGAIN;
        if (!held) {
            spend();
            throw IoError("Cannot lock file " + path + ": " + std::strerror(error), error);
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            spend();
            throw IoError("Cannot lock file " + path + ": in use by another program", error, IoFailure::Held);
        }
        std::this_thread::sleep_for(kLockRetryPause);
    }
}

}  // namespace

SharedLockWait::SharedLockWait() : left_(sharedWaitLeft ? *sharedWaitLeft : kLockWait), outer_(sharedWaitLeft) {
    sharedWaitLeft = &left_;
}

SharedLockWait::~SharedLockWait() {
    // What an inner request waited, the outer one has waited too.
    if (outer_) *outer_ = std::min(*outer_, left_);
    sharedWaitLeft = outer_;
}

LockedFile::LockedFile(const DataPath& path, Mode mode)
    : LockedFile(
          path, [&path](int flags) { return OpenBelow(path, flags); }, mode, nullptr) {}

LockedFile::LockedFile(const HeldFolder& folder, const DataPath& path, Mode mode)
    : LockedFile(
          path, [&](int flags) { return folder.Open(path, flags); }, mode, nullptr) {}

std::unique_ptr<LockedFile> LockedFile::OpenIfPresent(const DataPath& path, Mode mode) {
    return OpenIfPresent(
        path, [&path](int flags) { return OpenBelow(path, flags); }, mode);
}

std::unique_ptr<LockedFile> LockedFile::OpenIfPresent(const HeldFolder& folder, const DataPath& path, Mode mode) {
    return OpenIfPresent(
        path, [&](int flags) { return folder.Open(path, flags); }, mode);
}

std::unique_ptr<LockedFile> LockedFile::OpenIfPresent(const DataPath& path, const std::function<int(int)>& open,
                                                      Mode mode) {
    Missing missing;
    std::unique_ptr<LockedFile> file(new LockedFile(path, open, mode, &missing));
    if (!file->fd_) return nullptr;
    return file;
}

LockedFile::LockedFile(const DataPath& path, const std::function<int(int)>& open, Mode mode, Missing* missing)
    : path_(path.Full()) {
    for (int attempt = 0;; ++attempt) {
        fd_.Reset(open(OpenFlags(mode)));
        if (!fd_) {
            const int error = errno;
            // A name too long for the file system names no file there either, nor does a pipe.
            if (missing && (error == ENOENT || error == ELOOP || error == ENXIO || error == ENAMETOOLONG)) return;
            if (error == ELOOP) throw LinkRefused(DataIoErrorText("Cannot open file", path, error));
            throw IoError(DataIoErrorText("Cannot open file", path, error), error);
        }
        LockWaiting(fd_.Get(), mode == Mode::Read ? F_RDLCK : F_WRLCK, path_);
        const nlink_t names = NamesOf(fd_.Get());
        // A second name may lie outside the data folder (a hard link a pupil made): writing
        // would reach that file, so the file is refused as a symbolic link is. It is there all
        // the same, so the writer says why it did not write, even one that may find it missing.
        if (names > 1 && mode != Mode::Read) {
            fd_.Reset();
            throw LinkRefused(DataIoErrorText("Cannot open file", path, EMLINK));
        }
        if (names != 0) break;
        // Deleted while the lock was awaited: what is written now would go nowhere.
        if (!Creates(mode) || attempt == kReopenAttempts) {
            fd_.Reset();
            if (missing) return;
            throw IoError(DataIoErrorText("Cannot open file", path, ENOENT), ENOENT);
        }
    }
    if (mode == Mode::Rewrite && ftruncate(fd_.Get(), 0) != 0) {
        const int error = errno;
        fd_.Reset();
        throw IoError(IoErrorText("Cannot write file", path_, error), error);
    }
}

LockedFile::LockedFile(std::string path, Descriptor fd) : path_(std::move(path)), fd_(std::move(fd)) {}

std::unique_ptr<LockedFile> LockedFile::OpenSecondNamed(const DataPath& path) {
    Descriptor fd(OpenBelow(path, O_RDWR));
    if (!fd) {
        const int error = errno;
        if (error == ENOENT || error == ELOOP || error == ENXIO) return nullptr;
        throw IoError(DataIoErrorText("Cannot open file", path, error));
    }
    // The exclusive lock makes the machines that meet the same file replace it one at a time:
    // the later one finds a new file under the name and leaves it be.
    LockWaiting(fd.Get(), F_WRLCK, path.Full());
    struct stat st {};
    if (fstat(fd.Get(), &st) != 0) throw IoError(DataIoErrorText("Cannot read file", path, errno));
    const std::optional<EntryFacts> named = FactsOf(path);
    if (st.st_nlink < 2 || !named || named->inode != st.st_ino) return nullptr;
    return std::unique_ptr<LockedFile>(new LockedFile(path.Full(), std::move(fd)));
}

std::size_t LockedFile::Size() const { return static_cast<std::size_t>(SizeOf(fd_.Get(), path_)); }

std::string LockedFile::ReadBounded(std::size_t bound, bool refuseLarger, bool& more) {
    const off_t at = std::max<off_t>(lseek(fd_.Get(), 0, SEEK_CUR), 0);
    const off_t size = SizeOf(fd_.Get(), path_);
    // A file refused for its size is not read at all.
    more = refuseLarger && size - at > static_cast<off_t>(bound);
    std::string bytes;
    if (more) return bytes;
    bytes.reserve(static_cast<std::size_t>(std::clamp<off_t>(size - at, 0, static_cast<off_t>(bound))));
    char buffer[65536];
    for (;;) {
        // Never more than the bound into the string; at the bound, one byte more tells a file
        // that holds more, or grew while it was read.
        const bool full = bytes.size() == bound;
        const std::size_t want = full ? 1 : std::min(sizeof buffer, bound - bytes.size());
        const ssize_t n = Retrying([&] { return ::read(fd_.Get(), buffer, want); });
        if (n < 0) {
            const int error = errno;
            throw IoError(IoErrorText("Cannot read file", path_, error), error);
        }
        if (n == 0) break;
        if (full) {
            more = true;
            break;
        }
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    return bytes;
}

namespace {

std::string LargerThanAny(const char* what, const std::string& path, const FileBound& bound) {
    return std::string(what) + " " + path + ": larger than " + std::to_string(bound.bytes / kMiB) +
           " MB, more than any " + bound.kind + " of this system holds";
}

}  // namespace

std::string LockedFile::ReadAll(FileKind kind) {
    const FileBound bound = BoundOf(kind);
    bool more = false;
    std::string bytes = ReadBounded(bound.bytes, true, more);
    if (more) throw IoError(LargerThanAny("Cannot read file", path_, bound), EFBIG, IoFailure::TooLarge);
    return bytes;
}

std::string LockedFile::ReadHead(FileKind kind, bool& more) { return ReadBounded(BoundOf(kind).bytes, false, more); }

void LockedFile::Write(const std::string& bytes) {
    if (!WriteAll(fd_.Get(), bytes)) {
        const int error = errno;
        throw IoError(IoErrorText("Cannot write file", path_, error), error);
    }
}

namespace {

// Reads exactly `length` bytes at `offset`; false on an error or a short file.
bool ReadAt(int fd, char* buffer, std::size_t length, off_t offset) {
    std::size_t done = 0;
    while (done < length) {
        const ssize_t n =
            Retrying([&] { return ::pread(fd, buffer + done, length - done, offset + static_cast<off_t>(done)); });
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

void LockedFile::CutTornTail() {
    const off_t end = SizeOf(fd_.Get(), path_);
    if (end == 0) return;
    // Records never hold a line break of their own, so a file whose last byte is not LF ends
    // in what is left of an append that died midway.
    char last = 0;
    errno = 0;
    if (!ReadAt(fd_.Get(), &last, 1, end - 1))
        throw IoError(IoErrorText("Cannot read file", path_, errno ? errno : EIO));
    if (last == '\n') return;
    // A torn record is at most one line of the bound and its CR: no further back is looked at,
    // so a planted tail without a line break never holds the lock for long.
    const off_t lookBack = std::max<off_t>(end - static_cast<off_t>(kLongestLine + 1), 0);
    std::vector<char> buffer(65536);
    off_t from = end;
    while (from > lookBack) {
        const std::size_t length =
            static_cast<std::size_t>(std::min<off_t>(from - lookBack, static_cast<off_t>(buffer.size())));
        errno = 0;
        if (!ReadAt(fd_.Get(), buffer.data(), length, from - static_cast<off_t>(length)))
            throw IoError(IoErrorText("Cannot read file", path_, errno ? errno : EIO));
        for (std::size_t i = length; i-- > 0;) {
            if (buffer[i] == '\n') {
                from = from - static_cast<off_t>(length) + static_cast<off_t>(i) + 1;
                if (ftruncate(fd_.Get(), from) != 0) throw IoError(IoErrorText("Cannot write file", path_, errno));
                return;
            }
        }
        from -= static_cast<off_t>(length);
    }
    if (lookBack > 0)
        throw IoError("Cannot write file " + path_ + ": its last line is longer than " +
                      std::to_string(kLongestLine / kMiB) + " MB, more than any record file of this system holds");
    if (ftruncate(fd_.Get(), 0) != 0) throw IoError(IoErrorText("Cannot write file", path_, errno));
}

void LockedFile::AppendRecord(const std::string& bytes) {
    // No writer makes a file that its readers refuse: a record that would take the file past
    // its bound is not appended, and the file stays readable as it is.
    const FileBound bound = BoundOf(FileKind::Records);
    if (SizeOf(fd_.Get(), path_) > static_cast<off_t>(bound.bytes))
        throw IoError(LargerThanAny("Cannot write file", path_, bound), EFBIG, IoFailure::TooLarge);
    CutTornTail();
    const off_t before = SizeOf(fd_.Get(), path_);
    if (static_cast<std::size_t>(before) + bytes.size() > bound.bytes)
        throw IoError("Cannot write file " + path_ + ": full, the " + std::to_string(bound.bytes / kMiB) +
                      " MB a " + bound.kind + " may hold would be passed",
                      EFBIG, IoFailure::TooLarge);
    try {
        Write(bytes);
    } catch (...) {
        // Leave no half record behind; should the cut fail too, the next appender cuts it.
        if (ftruncate(fd_.Get(), before) != 0) {
        }
        throw;
    }
}

void LockedFile::Truncate(const std::string& newContent) {
    contentChanged_ = false;
    const off_t newSize = static_cast<off_t>(newContent.size());
    // Reserving the room first means a full disk refuses the change before any old byte is
    // gone; a file system that cannot reserve goes on, overwriting bytes it already holds.
    if (newSize > 0 && fallocate(fd_.Get(), FALLOC_FL_KEEP_SIZE, 0, newSize) != 0 && errno != EOPNOTSUPP &&
        errno != ENOSYS && errno != EINVAL)
        throw IoError(IoErrorText("Cannot write file", path_, errno));
    contentChanged_ = true;
    if (!WriteAll(fd_.Get(), newContent, 0)) throw IoError(IoErrorText("Cannot write file", path_, errno));
    if (ftruncate(fd_.Get(), newSize) != 0 || lseek(fd_.Get(), newSize, SEEK_SET) < 0)
        throw IoError(IoErrorText("Cannot write file", path_, errno));
}

}  // namespace quilvane
