#include "quilvane/locked_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

#include "io_error_text.h"
#include "quilvane/errors.h"

namespace quilvane {

namespace {

// Another machine's open of a shared file lasts milliseconds; wait about that long before
// reporting the file as in use.
constexpr auto kLockWait = std::chrono::milliseconds(1500);
constexpr auto kLockRetryPause = std::chrono::milliseconds(20);

int OpenFlags(LockedFile::Mode mode) {
    switch (mode) {
        case LockedFile::Mode::Read: return O_RDONLY;
        case LockedFile::Mode::Append: return O_WRONLY | O_APPEND;
        case LockedFile::Mode::ReadWrite: return O_RDWR;
        // Never O_TRUNC: truncating before the lock is held would cut a file another
        // machine is still reading.
        case LockedFile::Mode::Rewrite: return O_WRONLY | O_CREAT;
        case LockedFile::Mode::Overwrite: return O_WRONLY | O_CREAT;
    }
    return O_RDONLY;
}

// Whole-file lock, retried while another process holds a conflicting one.
void LockWholeFile(int fd, short type, const std::string& path) {
    const auto deadline = std::chrono::steady_clock::now() + kLockWait;
    for (;;) {
        struct flock lock {};
        lock.l_type = type;
        lock.l_whence = SEEK_SET;
        lock.l_start = 0;
        lock.l_len = 0;
        // Open-file-description locks: closing another descriptor of the same file in this
        // process never drops this lock.
        if (fcntl(fd, F_OFD_SETLK, &lock) == 0)
            return;
        int error = errno;
        if (error == EINTR)
            continue;
        if ((error != EACCES && error != EAGAIN) || std::chrono::steady_clock::now() >= deadline)
            throw IoError("Cannot lock file " + path + ": " +
                          (error == EACCES || error == EAGAIN ? std::string("in use by another program")
                                                              : std::strerror(error)));
        std::this_thread::sleep_for(kLockRetryPause);
    }
}

}  // namespace

LockedFile::LockedFile(const std::string& path, Mode mode) : path_(path) {
    do {
        fd_ = ::open(path.c_str(), OpenFlags(mode) | O_CLOEXEC, 0666);
    } while (fd_ < 0 && errno == EINTR);
    if (fd_ < 0)
        throw IoError(IoErrorText("Cannot open file", path, errno));
    try {
        LockWholeFile(fd_, mode == Mode::Read ? F_RDLCK : F_WRLCK, path);
        if (mode == Mode::Rewrite && ftruncate(fd_, 0) != 0)
            throw IoError(IoErrorText("Cannot write file", path, errno));
    } catch (...) {
        ::close(fd_);
        throw;
    }
}

LockedFile::~LockedFile() {
    if (fd_ >= 0)
        ::close(fd_);  // releases the lock
}

std::string LockedFile::ReadAll() {
    std::string bytes;
    struct stat st {};
    if (fstat(fd_, &st) == 0 && st.st_size > 0)
        bytes.reserve(static_cast<std::size_t>(st.st_size));
    char buffer[65536];
    for (;;) {
        ssize_t n = ::read(fd_, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            throw IoError(IoErrorText("Cannot read file", path_, errno));
        }
        if (n == 0)
            break;
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    return bytes;
}

void LockedFile::Write(const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            throw IoError(IoErrorText("Cannot write file", path_, errno));
        }
        done += static_cast<std::size_t>(n);
    }
}

void LockedFile::ReplaceContent(const std::string& bytes) {
    if (lseek(fd_, 0, SEEK_SET) != 0)
        throw IoError(IoErrorText("Cannot write file", path_, errno));
    Write(bytes);
    if (ftruncate(fd_, static_cast<off_t>(bytes.size())) != 0)
        throw IoError(IoErrorText("Cannot write file", path_, errno));
}

void LockedFile::Truncate(const std::string& newContent) {
    if (ftruncate(fd_, 0) != 0 || lseek(fd_, 0, SEEK_SET) != 0)
        throw IoError(IoErrorText("Cannot write file", path_, errno));
    Write(newContent);
}

}  // namespace quilvane
