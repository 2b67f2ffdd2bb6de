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
#include "quilvane/descriptor.h"
#include "quilvane/record_lock.h"

namespace handset {

namespace {

using SteadyClock = std::chrono::steady_clock;

constexpr char kLockLine[] = "QuilvaneZER3 lesson files are being written\r\n";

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

TemplateLock::TemplateLock(quilvane::DataPath path, int pollMs, int staleAfterMs, int waitLimitMs)
    : path_(std::move(path)) {
    const auto giveUp = SteadyClock::now() + std::chrono::milliseconds(waitLimitMs);
    UnchangedFor unchanged;
    for (;;) {
        if (TryCreate()) {
            held_ = true;
            return;
        }
        switch (TryTakeOver()) {
            case Probe::Taken:
                held_ = true;
                return;
            case Probe::Gone:
                unchanged.Forget();
                continue;  // released meanwhile: create it at once
            case Probe::Held:
                unchanged.Forget();  // a live holder at work: never stale, waited for up to the limit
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
        // A live holder that never lets go (a pupil's program) would stop every start-up for good.
        if (SteadyClock::now() >= giveUp) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(pollMs));
    }
}

TemplateLock::~TemplateLock() {
    // Deleted while still held, so a waiting handset never takes over a finished lock.
    if (held_) quilvane::UnlinkBelow(path_);
}

bool TemplateLock::TryCreate() {
    quilvane::Descriptor fd(quilvane::OpenBelow(path_, O_RDWR | O_CREAT | O_EXCL));
    if (!fd) {
        if (errno == EEXIST) return false;
        throw quilvane::IoError(quilvane::DataIoErrorText("Cannot create file", path_, errno));
    }
    // Locked before its line is written: a file with content that nobody holds is a dead
    // holder's. Another handset may hold the new file a moment while it looks; wait for that.
    // Where record locks do not work, the file's age is the only sign left.
    quilvane::LockWholeFile(fd.Get(), F_WRLCK, quilvane::LockWait::Block);
    errno = 0;
    if (!quilvane::WriteAll(fd.Get(), std::string_view(kLockLine, sizeof kLockLine - 1))) {
        const int error = errno;
        quilvane::UnlinkBelow(path_);
        throw quilvane::IoError(quilvane::DataIoErrorText("Cannot write file", path_, error ? error : EIO));
    }
    fd_ = std::move(fd);
    return true;
}

TemplateLock::Probe TemplateLock::TryTakeOver() {
    quilvane::Descriptor fd(quilvane::OpenBelow(path_, O_RDWR));
    if (!fd) {
        if (errno == ENOENT) return Probe::Gone;
        // Not ours to write (another user's file, or no file at all): only a look is possible.
        const quilvane::Descriptor look(quilvane::OpenBelow(path_, O_RDONLY));
        return look && quilvane::LockHeldElsewhere(look.Get()) ? Probe::Held : Probe::Unknown;
    }
    const int error = quilvane::LockWholeFile(fd.Get(), F_WRLCK, quilvane::LockWait::Try);
    if (error != 0) return error == EAGAIN || error == EACCES ? Probe::Held : Probe::Unknown;
    struct stat mine {};
    const std::optional<quilvane::EntryFacts> named = quilvane::FactsOf(path_);
    if (fstat(fd.Get(), &mine) != 0 || !named || static_cast<std::uint64_t>(mine.st_ino) != named->inode)
        return Probe::Gone;                        // deleted or replaced while this handset looked
    if (mine.st_size == 0) return Probe::Unknown;  // its creator may not have locked it yet
    fd_ = std::move(fd);                           // nobody holds it: its holder died; it is this handset's now
    return Probe::Taken;
}

}  // namespace handset
