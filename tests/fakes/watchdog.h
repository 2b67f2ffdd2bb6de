#pragma once
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

#if defined(__SANITIZE_ADDRESS__)
#define QUILVANE_TEST_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUILVANE_TEST_UNDER_ASAN 1
#endif
#endif

namespace fakes {

// Ends the test program when a request has not come back within half a minute (a pipe opened
// for reading waits for a writer for ever), so the run fails instead of hanging. While it
// watches, the address space may grow by 256 MiB at most: a request that reads a device to its
// end fails with an allocation error instead of taking the machine's memory. (AddressSanitizer
// reserves terabytes of address space, so there only the time is watched.)
class Watchdog {
public:
    explicit Watchdog(std::string what) : what_(std::move(what)), thread_([this] { Watch(); }) {
#ifndef QUILVANE_TEST_UNDER_ASAN
        ::getrlimit(RLIMIT_AS, &before_);
        std::ifstream statm("/proc/self/statm");
        unsigned long long pages = 0;
        statm >> pages;
        rlimit capped = before_;
        capped.rlim_cur = std::min<rlim_t>(before_.rlim_max, pages * ::sysconf(_SC_PAGESIZE) + (256ull << 20));
        capped_ = ::setrlimit(RLIMIT_AS, &capped) == 0;
#endif
    }
    ~Watchdog() {
        if (capped_) ::setrlimit(RLIMIT_AS, &before_);
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            done_ = true;
        }
        returned_.notify_one();
        thread_.join();
    }
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

private:
    // Long enough for a loaded machine running the sanitized build; a pipe waits for ever.
    static constexpr auto kPatience = std::chrono::seconds(30);
    void Watch() {
        std::unique_lock<std::mutex> lock(mutex_);
        if (returned_.wait_for(lock, kPatience, [this] { return done_; })) return;
        std::fprintf(stderr, "FAILED: %s did not return within %lld seconds\n", what_.c_str(),
                     static_cast<long long>(kPatience.count()));
        std::fflush(nullptr);
        std::_Exit(EXIT_FAILURE);
    }

    std::string what_;
    std::mutex mutex_;
    std::condition_variable returned_;
    bool done_ = false;
    rlimit before_{};
    bool capped_ = false;
    std::thread thread_;
};

}  // namespace fakes
