#pragma once
#include <string>

namespace quilvane {

// An open file descriptor holding a whole-file fcntl lock. Shared for reading, exclusive
// for writing; a conflicting lock is retried for about 1.5 s, then an IoError.
class LockedFile {
public:
    // Rewrite truncates after locking; Overwrite is ReadWrite that creates a missing file.
    enum class Mode { Read, Append, ReadWrite, Rewrite, Overwrite };
    LockedFile(const std::string& path, Mode mode);
    ~LockedFile();
    LockedFile(const LockedFile&) = delete;
    LockedFile& operator=(const LockedFile&) = delete;

    int fd() const { return fd_; }
    const std::string& path() const { return path_; }
    std::string ReadAll();                 // from the current position to the end
    void Write(const std::string& bytes);  // all of it, or an IoError

    // Appends one record (Append mode) in one write call. A torn last line that a failed or
    // killed append left behind is cut back to the last line break first, so the record never
    // glues onto it; a write that fails midway cuts its own partial bytes back before the
    // IoError, so the file ends as it did before.
    void AppendRecord(const std::string& bytes);

    // Makes newContent the whole file (ReadWrite mode) without ever cutting the old bytes
    // before the new ones are sure to fit: the room is reserved first, then the new bytes
    // overwrite the old ones and the rest is cut off. A full disk fails at the reservation,
    // with the file unchanged. After an IoError, ContentChanged() tells whether the old
    // content may have been touched.
    void Truncate(const std::string& newContent);
    bool ContentChanged() const { return contentChanged_; }

private:
    void CutTornTail();

    std::string path_;
    int fd_ = -1;
    bool contentChanged_ = false;
};

}  // namespace quilvane
