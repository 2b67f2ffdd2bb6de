#pragma once
#include <string>

namespace quilvane {

// An open file descriptor holding a whole-file fcntl lock. Shared for reading, exclusive
// for writing; a conflicting lock is retried for about 1.5 s, then an IoError.
class LockedFile {
public:
    // Rewrite truncates after locking; Overwrite creates or opens for ReplaceContent.
    enum class Mode { Read, Append, ReadWrite, Rewrite, Overwrite };
    LockedFile(const std::string& path, Mode mode);
    ~LockedFile();
    LockedFile(const LockedFile&) = delete;
    LockedFile& operator=(const LockedFile&) = delete;

    int fd() const { return fd_; }
    const std::string& path() const { return path_; }
    std::string ReadAll();                 // from the current position to the end
    void Write(const std::string& bytes);  // all of it, or an IoError
    void Truncate(const std::string& newContent);  // empties in place, then writes
    // Writes over the content from the start, then cuts the file after it. Never emptying
    // the file first spares the flush to disk that filesystems such as ext4 force when a
    // file emptied in place is closed (auto_da_alloc): a page is rewritten at memory speed.
    void ReplaceContent(const std::string& bytes);

private:
    std::string path_;
    int fd_ = -1;
};

}  // namespace quilvane
