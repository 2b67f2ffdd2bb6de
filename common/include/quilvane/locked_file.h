#pragma once
#include <string>

namespace quilvane {

// An open file descriptor holding a whole-file fcntl lock. Shared for reading, exclusive
// for writing; a conflicting lock is retried for about 1.5 s, then an IoError.
class LockedFile {
public:
    enum class Mode { Read, Append, ReadWrite, Rewrite };  // Rewrite truncates after locking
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

    void Truncate(const std::string& newContent);  // empties in place, then writes

private:
    void CutTornTail();

    std::string path_;
    int fd_ = -1;
};

}  // namespace quilvane
