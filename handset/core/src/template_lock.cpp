#include "handset/template_lock.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <optional>
#include <thread>

#include "quilvane/errors.h"
#include "quilvane/data_folder.h"

namespace handset {

namespace {

using SteadyClock = std::chrono::steady_clock;

constexpr char kLockLine[] = "QuilvaneZER3 lesson files are being written\r\n";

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
    bool Stale(const quilvane::DataPath& path, int staleAfterMs) {
        const std::optional<quilvane::EntryFacts> facts = quilvane::FactsOf(path);
        if (!facts) {
            seen_ = false;
            return false;
        }
        const auto now = SteadyClock::now();
        const bool same = seen_ && facts->inode == inode_ && facts->modifiedNs == modified_;
        if (!same) {
            seen_ = true;
            inode_ = facts->inode;
            modified_ = facts->modifiedNs;
            since_ = now;
            return false;
        }
        return now - since_ >= std::chrono::milliseconds(staleAfterMs);
    }
    void Forget() { seen_ = false; }

private:
    bool seen_ = false;
    std::uint64_t inode_ = 0;
    std::int64_t modified_ = 0;
    SteadyClock::time_point since_;
};

}  // namespace

TemplateLock::TemplateLock(quilvane::DataPath path, int pollMs, int staleAfterMs) : path_(std::move(path)) {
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
                    if (quilvane::UnlinkBelow(path_) != 0 && errno != ENOENT)
                        throw quilvane::IoError("Cannot take over the lock file " + path_.Full() +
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
    quilvane::UnlinkBelow(path_);
    if (fd_ >= 0) ::close(fd_);
}

bool TemplateLock::TryCreate() {
    const int fd = quilvane::OpenBelow(path_, O_RDWR | O_CREAT | O_EXCL);
    if (fd < 0) {
        if (errno == EEXIST) return false;
        throw quilvane::IoError(quilvane::DataIoErrorText("Cannot create file", path_, errno));
    }
    // Locked before its line is written: a file with content that nobody holds is a dead
    // holder's. Another handset may hold the new file a moment while it looks; wait for that.
    // Where record locks do not work, the file's age is the only sign left.
    LockExclusively(fd, true);
    const bool written = ::write(fd, kLockLine, sizeof kLockLine - 1) == static_cast<ssize_t>(sizeof kLockLine - 1);
    if (!written) {
        const int error = errno;
        quilvane::UnlinkBelow(path_);
        ::close(fd);
        throw quilvane::IoError(quilvane::DataIoErrorText("Cannot write file", path_, error ? error : EIO));
    }
    fd_ = fd;
    return true;
}

TemplateLock::Probe TemplateLock::TryTakeOver() {
    const int fd = quilvane::OpenBelow(path_, O_RDWR);
    if (fd < 0) {
        if (errno == ENOENT) return Probe::Gone;
        // Not ours to write (another user's file, or no file at all): only a look is possible.
        const int look = quilvane::OpenBelow(path_, O_RDONLY);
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
    const std::optional<quilvane::EntryFacts> named = quilvane::FactsOf(path_);
    if (fstat(fd, &mine) != 0 || !named || static_cast<std::uint64_t>(mine.st_ino) != named->inode) {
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
