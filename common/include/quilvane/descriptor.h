#pragma once
#include <unistd.h>

#include <cerrno>
#include <string_view>
#include <utility>

// File descriptors of the data folder's layer: each one closed exactly once, by its owner going
// out of scope, and every call a signal may interrupt retried the same way.
namespace quilvane {

// Calls `call` again while it fails with EINTR; returns its last result (errno kept).
template <class Call>
auto Retrying(Call&& call) -> decltype(call()) {
    decltype(call()) result;
    do {
        result = call();
    } while (result < 0 && errno == EINTR);
    return result;
}

// Writes all of `bytes`, at `offset` when one is given (else at the file's position), going on
// after a short or interrupted write; false, with errno, when a write fails.
inline bool WriteAll(int fd, std::string_view bytes, off_t offset = -1) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const char* from = bytes.data() + done;
        const std::size_t length = bytes.size() - done;
        const ssize_t n = Retrying([&] {
            return offset < 0 ? ::write(fd, from, length)
                              : ::pwrite(fd, from, length, offset + static_cast<off_t>(done));
        });
        if (n < 0) return false;
        if (n == 0) {
            errno = EIO;  // no progress: never spin on it
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// An open descriptor (or none, -1) that closes itself. Closing keeps errno, so a failed call's
// error survives the cleanup on the way out.
class Descriptor {
public:
    Descriptor() = default;
    explicit Descriptor(int fd) noexcept : fd_(fd) {}
    Descriptor(Descriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    Descriptor& operator=(Descriptor&& other) noexcept {
        if (this != &other) Reset(std::exchange(other.fd_, -1));
        return *this;
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() { Reset(); }

    int Get() const { return fd_; }
    explicit operator bool() const { return fd_ >= 0; }
    // Gives the descriptor up without closing it.
    int Release() { return std::exchange(fd_, -1); }
    // Closes the one held (errno kept) and holds `fd` instead.
    void Reset(int fd = -1) {
        if (fd_ >= 0) {
            const int error = errno;
            ::close(fd_);  // not retried: Linux frees the descriptor even when interrupted
            errno = error;
        }
        fd_ = fd;
    }
    // Closes it now and says whether the close succeeded (the last chance to hear of a write
    // the file system could not keep); errno tells why not.
    bool Close() {
        if (fd_ < 0) return true;
        return ::close(std::exchange(fd_, -1)) == 0;
    }

private:
    int fd_ = -1;
};

}  // namespace quilvane
