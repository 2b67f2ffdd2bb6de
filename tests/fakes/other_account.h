#pragma once
#include <sys/stat.h>
#include <unistd.h>

#include <exception>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <utility>

namespace fakes {

// A pupil's file with mode 000 is unreadable to every other account, but not to root, which
// the tests may run as. While an OtherAccount lives, a test run as root acts as "nobody", so
// such a file means to the code under test what it means in a classroom; run as anyone else
// the test already is another account. Files the code must still reach are opened to every
// account first (OpenToEveryone).
class OtherAccount {
public:
    static constexpr uid_t kNobody = 65534;
    OtherAccount() : wasRoot_(geteuid() == 0) {
        if (wasRoot_ && (setegid(kNobody) != 0 || seteuid(kNobody) != 0))
            throw std::runtime_error("cannot act as another account");
    }
    ~OtherAccount() {
        if (wasRoot_ && (seteuid(0) != 0 || setegid(0) != 0)) std::terminate();
    }
    OtherAccount(const OtherAccount&) = delete;
    OtherAccount& operator=(const OtherAccount&) = delete;

private:
    bool wasRoot_;
};

// Every folder below `folder` (itself included) and every file in them readable and writable
// by every account.
inline void OpenToEveryone(const std::string& folder) {
    namespace fs = std::filesystem;
    fs::permissions(folder, fs::perms::all);
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_symlink()) continue;
        if (entry.is_directory())
            fs::permissions(entry.path(), fs::perms::all);
        else if (entry.is_regular_file())
            fs::permissions(entry.path(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                              fs::perms::group_write | fs::perms::others_read |
                                              fs::perms::others_write);
    }
}

// No account but root may read or write it.
inline void MakeUnreadable(const std::string& file) { ::chmod(file.c_str(), 0); }

// Every account may read it (and enter it, a folder), none but root may write it.
inline void MakeReadOnly(const std::string& path) {
    ::chmod(path.c_str(), std::filesystem::is_directory(path) ? 0555 : 0444);
}

// While it lives, `folder` and everything below it is read-only to every account but root: a
// classroom as an account outside its group sees it. Afterwards everyone may write it all.
class ReadOnlyTree {
public:
    explicit ReadOnlyTree(std::string folder) : folder_(std::move(folder)) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder_))
            if (!entry.is_symlink()) MakeReadOnly(entry.path().string());
        MakeReadOnly(folder_);
    }
    ~ReadOnlyTree() { OpenToEveryone(folder_); }
    ReadOnlyTree(const ReadOnlyTree&) = delete;
    ReadOnlyTree& operator=(const ReadOnlyTree&) = delete;

private:
    std::string folder_;
};

}  // namespace fakes
