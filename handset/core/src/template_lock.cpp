#include "handset/template_lock.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

#include "quilvane/errors.h"

namespace handset {

namespace {

using SteadyClock = std::chrono::steady_clock;

constexpr char kLockLine[] = "QuilvaneZER3 lesson files are being written\r\n";

int OpenRetrying(const std::string& path, int flags) {
    int fd;
    do {
        fd = ::open(path.c_str(), flags | O_CLOEXEC, 0666);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

// An exclusive whole-file lock; `wait` blocks until it is granted.
int LockExclusively(int fd, bool wait) {
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    int result;
    do {
        result = fcntl(fd, wait ? F_OFD_SETLKW : F_OFD_SETLK, &lock);
    } while (result != 0 && errno == EINTR);
    return result == 0 ? 0 : errno;
}

bool SomeoneHoldsALock(int fd) {
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    return fcntl(fd, F_OFD_GETLK, &lock) == 0 && lock.l_type != F_UNLCK;
}

// The 30-second rule for a lock file whose holder cannot be told: stale once the same file
// has stayed unchanged for the given time.
class UnchangedFor {
public:
    bool Stale(const std::string& path, int staleAfterMs) {
        struct stat st {};
        if (::stat(path.c_str(), &st) != 0) {
            seen_ = false;
            return false;
        }
        const auto now = SteadyClock::now();
        const bool same = seen_ && st.st_ino == inode_ && st.st_mtim.tv_sec == modified_.tv_sec &&
                          st.st_mtim.tv_nsec == modified_.tv_nsec;
        if (!same) {
            seen_ = true;
            inode_ = st.st_ino;
            modified_ = st.st_mtim;
            since_ = now;
            return false;
        }
        return now - since_ >= std::chrono::milliseconds(staleAfterMs);
    }
    void Forget() { seen_ = false; }

private:
    bool seen_ = false;
    ino_t inode_ = 0;
    timespec modified_{};
    SteadyClock::time_point since_;
};

}  // namespace

TemplateLock::TemplateLock(std::string path, int pollMs, int staleAfterMs) : path_(std::move(path)) {
    UnchangedFor unchanged;
    for (;;) {
        if (TryCreate()) return;
        switch (TryTakeOver()) {
            case Probe::Taken:
                return;
            case Probe::Gone:
                unchanged.Forget();
                continue;  // released meanwhile: create it at once
            case Probe::Held:
                unchanged.Forget();  // a live holder at work, however long it takes
                break;
            case Probe::Unknown:
                if (unchanged.Stale(path_, staleAfterMs)) {
                    if (::unlink(path_.c_str()) != 0 && errno != ENOENT)
                        throw quilvane::IoError("Cannot take over the lock file " + path_ +
                                                " left behind by another handset: " + std::strerror(errno));
                    unchanged.Forget();
                    continue;
                }
                break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(pollMs));
    }
}

TemplateLock::~TemplateLock() {
    // Deleted while still held, so a waiting handset never takes over a finished lock.
    ::unlink(path_.c_str());
    if (fd_ >= 0) ::close(fd_);
}

bool TemplateLock::TryCreate() {
    const int fd = OpenRetrying(path_, O_RDWR | O_CREAT | O_EXCL);
    if (fd < 0) {
        if (errno == EEXIST) return false;
        throw quilvane::IoError("Cannot create file " + path_ + ": " + std::strerror(errno));
    }
    // Locked before its line is written: a file with content that nobody holds is a dead
    // holder's. Another handset may hold the new file a moment while it looks; wait for that.
    // Where record locks do not work, the file's age is the only sign left.
    LockExclusively(fd, true);
    const bool written = ::write(fd, kLockLine, sizeof kLockLine - 1) == static_cast<ssize_t>(sizeof kLockLine - 1);
    if (!written) {
        const int error = errno;
        ::unlink(path_.c_str());
        ::close(fd);
        throw quilvane::IoError("Cannot write file " + path_ + ": " + std::strerror(error ? error : EIO));
    }
    fd_ = fd;
    return true;
}

TemplateLock::Probe TemplateLock::TryTakeOver() {
    const int fd = OpenRetrying(path_, O_RDWR);
    if (fd < 0) {
        if (errno == ENOENT) return Probe::Gone;
        // Not ours to write (another user's file, or no file at all): only a look is possible.
        const int look = OpenRetrying(path_, O_RDONLY);
        const bool held = look >= 0 && SomeoneHoldsALock(look);
        if (look >= 0) ::close(look);
        return held ? Probe::Held : Probe::Unknown;
    }
    const int error = LockExclusively(fd, false);
    if (error != 0) {
        ::close(fd);
        return error == EAGAIN || error == EACCES ? Probe::Held : Probe::Unknown;
    }
    struct stat mine {};
    struct stat named {};
    if (fstat(fd, &mine) != 0 || ::stat(path_.c_str(), &named) != 0 || mine.st_ino != named.st_ino ||
        mine.st_dev != named.st_dev) {
        ::close(fd);
        return Probe::Gone;  // deleted or replaced while this handset looked
    }
    if (mine.st_size == 0) {
        ::close(fd);
        return Probe::Unknown;  // its creator may not have locked it yet
    }
    fd_ = fd;  // nobody holds it: its holder died; it is this handset's now
    return Probe::Taken;
}

}  // namespace handset
