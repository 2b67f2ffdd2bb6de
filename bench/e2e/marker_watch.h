#pragma once
// How the e2e benchmarks time a page: its scripts load a marker picture of the page folder at
// the moments that count, and the bench sees the browser open that file (inotify).
#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>

namespace bench_e2e {

using Clock = std::chrono::steady_clock;

// The marker a page script loads (a fresh query each time, so the browser opens the file),
// then `next`: a navigation waits until the marker was read, so it cannot cancel the load.
inline std::string Mark(const char* name, const std::string& next = "") {
    return "(function(){var m=new Image();m.onload=m.onerror=function(){" + next + "};m.src='" + name +
           "?'+Date.now();})();";
}

// Watches the page folder for the browser's opening of marker files.
class MarkerWatch {
public:
    explicit MarkerWatch(const std::filesystem::path& folder) : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        inotify_add_watch(fd_, folder.c_str(), IN_OPEN);
    }
    ~MarkerWatch() { ::close(fd_); }
    // The time the file `name` is next opened, or nothing within the timeout.
    bool Next(const std::string& name, Clock::time_point& when, int timeoutMs) {
        const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
        for (;;) {
            alignas(inotify_event) char buffer[4096];
            const ssize_t n = ::read(fd_, buffer, sizeof buffer);
            const auto now = Clock::now();
            for (ssize_t at = 0; at < n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                if (event->len > 0 && name == event->name) {
                    when = now;
                    return true;
                }
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
            if (n > 0) continue;
            if (now >= deadline) return false;
            pollfd wait{fd_, POLLIN, 0};
            ::poll(&wait, 1, 20);
        }
    }
    // Forgets events so far.
    void Drain() {
        char buffer[4096];
        while (::read(fd_, buffer, sizeof buffer) > 0) {
        }
    }

private:
    int fd_;
};

}  // namespace bench_e2e
