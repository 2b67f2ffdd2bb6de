#pragma once
#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "quilvane/data_folder.h"
#include "quilvane/descriptor.h"
#include "quilvane/file_bounds.h"

namespace quilvane {

// A file of the data folder, open with a whole-file fcntl lock. Shared for reading, exclusive
// for writing; a conflicting lock is retried for about 1.5 s, then an IoError. Opened without
// following a link (LinkRefused), and only ever a regular file (never waiting on a pipe). A
// file with a second name (a hard link, which may lie outside the data folder) is never opened
// for writing: LinkRefused too, judged once the lock is granted. The
// lock is granted on the file that still has its name: a file deleted while the lock was
// awaited counts as missing, or is created anew by the modes that create.
// While one lives, the locks this thread awaits share one wait of about 1.5 s in all (each still
// tried for a moment): a request over many files, any of which a pupil may hold, waits no
// longer for all of them than for one.
class SharedLockWait {
public:
    SharedLockWait();
    ~SharedLockWait();
    SharedLockWait(const SharedLockWait&) = delete;
    SharedLockWait& operator=(const SharedLockWait&) = delete;

private:
    std::chrono::nanoseconds left_;
    std::chrono::nanoseconds* outer_;
};

class LockedFile {
public:
    // Rewrite truncates after locking; Overwrite is ReadWrite that creates a missing file;
    // AppendCreating is Append that creates a missing file (empty).
    enum class Mode { Read, Append, AppendCreating, ReadWrite, Rewrite, Overwrite };
    LockedFile(const DataPath& path, Mode mode);
    // The same, opened from a folder held open when the file is one of its own.
    LockedFile(const HeldFolder& folder, const DataPath& path, Mode mode);
    // Nothing when the file is not there (missing, deleted while the lock was awaited, or a
    // symbolic link or a pipe in its place); other failures are IoErrors, a file with a second
    // name to write LinkRefused.
    static std::unique_ptr<LockedFile> OpenIfPresent(const DataPath& path, Mode mode);
    static std::unique_ptr<LockedFile> OpenIfPresent(const HeldFolder& folder, const DataPath& path, Mode mode);
    // A file with a second name (a hard link a pupil made) that still stands under `path`,
    // under its exclusive lock, for the one who replaces it by a new file of its own: it is only
    // read, never written through. Nothing when no such file stands there (missing, a link or a
    // pipe, or a file without a second name, which another machine may have put in its place).
    static std::unique_ptr<LockedFile> OpenSecondNamed(const DataPath& path);
    LockedFile(const LockedFile&) = delete;
    LockedFile& operator=(const LockedFile&) = delete;

    std::size_t Size() const;
    // From the current position to the end; an IoError naming the file and its kind's bound when
    // the file is larger, or grows larger while it is read (nothing past the bound is read).
    std::string ReadAll(FileKind kind);
    // The same for a file that must be taken in parts: at most the bound is read, and `more`
    // tells whether the file holds bytes past it.
    std::string ReadHead(FileKind kind, bool& more);
    void Write(const std::string& bytes);  // all of it, or an IoError

    // Appends one record (Append mode) in one write call. A record that would take the file
    // past the records' bound is refused (an IoError saying the file is full), and so is any
    // record to a file already past it. A torn last line that a failed or killed append left
    // behind is cut back to the last line break first, so the record never glues onto it (a
    // last line longer than kLongestLine is no torn record: an IoError); a write that fails
    // midway cuts its own partial bytes back before the IoError, so the file ends as it did
    // before.
    void AppendRecord(const std::string& bytes);

    // Makes newContent the whole file (ReadWrite mode) without ever cutting the old bytes
    // before the new ones are sure to fit: the room is reserved first, then the new bytes
    // overwrite the old ones and the rest is cut off. A full disk fails at the reservation,
    // with the file unchanged. After an IoError, ContentChanged() tells whether the old
    // content may have been touched.
    void Truncate(const std::string& newContent);
    bool ContentChanged() const { return contentChanged_; }

private:
    struct Missing {};
    // `open(flags)` opens the file at `path` (again, when it was deleted under the lock).
    LockedFile(const DataPath& path, const std::function<int(int)>& open, Mode mode, Missing* missing);
    LockedFile(std::string path, Descriptor fd);  // already open and locked
    static std::unique_ptr<LockedFile> OpenIfPresent(const DataPath& path, const std::function<int(int)>& open,
                                                     Mode mode);
    void CutTornTail();
    // At most `bound` bytes; `more` when the file holds more (when refuseLarger, nothing is read
    // of a file larger than the bound).
    std::string ReadBounded(std::size_t bound, bool refuseLarger, bool& more);

    std::string path_;
    Descriptor fd_;  // closing it releases the lock
    bool contentChanged_ = false;
};

}  // namespace quilvane
