#pragma once
#include <cerrno>
#include <stdexcept>
#include <string>

namespace quilvane {

// What kind of failure an IoError stands for, so that a caller that goes on past some of them
// (a list passing over one pupil's file) need not open the file again to learn why.
enum class IoFailure {
    Other,     // anything else; the errno says what
    Missing,   // no such file or folder
    Denied,    // this account may not read or write it
    Link,      // a symbolic link stands there, or a file with a second name is to be written
    NotAFile,  // a pipe, device or folder stands where a file should
    TooLarge,  // larger than any file of its kind this system writes
    Held,      // another program held its lock past the usual wait
};

// The kind of failure an errno of a failed open or read stands for.
constexpr IoFailure FailureOf(int error) {
    switch (error) {
        case ENOENT:
        case ENOTDIR:
        case ENAMETOOLONG:
            return IoFailure::Missing;
        case EACCES:
        case EPERM:
            return IoFailure::Denied;
        case ELOOP:
        case EMLINK:
            return IoFailure::Link;
        case ENXIO:
        case EISDIR:
            return IoFailure::NotAFile;
        case EFBIG:
            return IoFailure::TooLarge;
        default:
            return IoFailure::Other;
    }
}

// The input/output error that file operations raise; an event handler that meets it
// is abandoned and the message is shown to the user. It carries the errno that caused it (0
// when none did) and its kind.
class IoError : public std::runtime_error {
public:
    explicit IoError(const std::string& what, int error = 0)
        : IoError(what, error, error == 0 ? IoFailure::Other : FailureOf(error)) {}
    explicit IoError(const char* what) : IoError(std::string(what)) {}
    IoError(const std::string& what, int error, IoFailure failure)
        : std::runtime_error(what), error_(error), failure_(failure) {}

    int Error() const { return error_; }
    IoFailure Failure() const { return failure_; }

private:
    int error_;
    IoFailure failure_;
};

// A file of the data folder that a symbolic link stands in for (or a folder on its way): it
// is neither read nor written through the link.
class LinkRefused : public IoError {
public:
    explicit LinkRefused(const std::string& what, int error = ELOOP) : IoError(what, error, IoFailure::Link) {}
};

}  // namespace quilvane
