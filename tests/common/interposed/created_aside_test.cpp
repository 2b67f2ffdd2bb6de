// How files come into the data folder when a process dies at the worst moment and where the
// file system refuses mode changes. The mode change, and for some cases the nameless creation,
// are replaced for this whole program by the functions below; they pass through unless a test
// asks otherwise.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdarg>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "quilvane/errors.h"
#include "quilvane/file_search.h"
#include "quilvane/locked_file.h"
#include "quilvane/text_file.h"
#include "temp_folder.h"

namespace {

struct Interposed {
    bool refuseNameless = false;  // the file system makes no nameless file (NFS, CIFS, FAT)
    bool dieAtModeChange = false;
    int modeChangeError = 0;
} interposed;

int RealOpenAt(int folder, const char* path, int flags, va_list rest) {
    const mode_t mode = (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE ? va_arg(rest, mode_t) : 0;
    if (interposed.refuseNameless && (flags & O_TMPFILE) == O_TMPFILE) {
        errno = EOPNOTSUPP;
        return -1;
    }
    return static_cast<int>(::syscall(SYS_openat, folder, path, flags, mode));
}

}  // namespace

extern "C" int fchmod(int fd, mode_t mode) noexcept {
    if (interposed.dieAtModeChange) ::raise(SIGKILL);
    if (interposed.modeChangeError != 0) {
        errno = interposed.modeChangeError;
        return -1;
    }
    return static_cast<int>(::syscall(SYS_fchmod, fd, mode));
}

extern "C" int openat(int folder, const char* path, int flags, ...) {
    va_list rest;
    va_start(rest, flags);
    const int fd = RealOpenAt(folder, path, flags, rest);
    va_end(rest);
    return fd;
}

extern "C" int openat64(int folder, const char* path, int flags, ...) {
    va_list rest;
    va_start(rest, flags);
    const int fd = RealOpenAt(folder, path, flags, rest);
    va_end(rest);
    return fd;
}

namespace {

using quilvane::DataPath;
namespace fs = std::filesystem;

// Every way the programs create a file, each leaving its content.
struct CreatePath {
    const char* name;
    std::function<void(const DataPath&)> create;
    const char* content;
};

const std::vector<CreatePath>& CreatePaths() {
    static const std::vector<CreatePath> paths = {
        {"AppendLineCreating", [](const DataPath& p) { quilvane::AppendLineCreating(p, "record"); }, "\r\nrecord\r\n"},
        {"WriteCp932", [](const DataPath& p) { quilvane::WriteCp932(p, "page"); }, "page"},
        {"CreateIfMissing", [](const DataPath& p) { quilvane::CreateIfMissing(p); }, "\r\n"},
        {"ReplaceFileAtomically", [](const DataPath& p) { quilvane::ReplaceFileAtomically(p, "bytes"); }, "bytes"},
        {"WriteAside (only new)",
         [](const DataPath& p) { quilvane::WriteAside(p, "photo", quilvane::Placing::OnlyNew); }, "photo"},
    };
    return paths;
}

// Where the file is made before it takes its name.
struct Aside {
    const char* name;
    bool refuseNameless;
};
constexpr Aside kAsides[] = {{"nameless", false}, {"beside its name", true}};

constexpr const char* kName = "log_PC01.dat";
constexpr const char* kReaderPattern = "log*.dat";  // what the readers of such a folder list
constexpr const char* kClearingPattern = "log*.*";  // what the clearing deletes there

class CreatedAside : public ::testing::Test {
protected:
    void SetUp() override { savedUmask_ = ::umask(022); }
    void TearDown() override {
        ::umask(savedUmask_);
        interposed = {};
    }

    // A folder of the class: its group may write.
    std::string ClassFolder(const std::string& name) {
        folder_.MakeFolder(name);
        EXPECT_EQ(::chmod((folder_ / name).c_str(), 02770), 0);
        return name;
    }

    std::vector<std::string> Entries(const std::string& sub) const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder_ / sub)) names.push_back(entry.path().filename());
        return names;
    }

    fakes::TempFolder folder_;
    mode_t savedUmask_ = 0;
};

std::string Bytes(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

mode_t ModeOf(const std::string& file) {
    struct stat st {};
    EXPECT_EQ(::stat(file.c_str(), &st), 0) << file;
    return st.st_mode & 07777;
}

// A process killed after making the file but before giving it its mode leaves nothing under
// the name (where it would stay owner-only for good), nothing a reader lists, and nothing the
// clearing would not remove; done whole, the file has its folder's mode.
TEST_F(CreatedAside, AProcessKilledBeforeTheModeLeavesNoFileUnderTheName) {
    for (const Aside& aside : kAsides) {
        for (const CreatePath& path : CreatePaths()) {
            SCOPED_TRACE(std::string(path.name) + ", " + aside.name);
            const std::string sub = ClassFolder(std::string("killed ") + path.name + " " + aside.name);
            const DataPath file = folder_.File(sub + "/" + kName);
            const pid_t child = ::fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                interposed.refuseNameless = aside.refuseNameless;
                interposed.dieAtModeChange = true;
                path.create(file);
                ::_exit(0);
            }
            int status = 0;
            ASSERT_EQ(::waitpid(child, &status, 0), child);
            ASSERT_TRUE(WIFSIGNALED(status)) << "the create never changed the mode";
            EXPECT_FALSE(folder_.Exists(sub + "/" + kName));
            EXPECT_TRUE(quilvane::FindFiles(folder_.File(sub), kReaderPattern).empty());
            const quilvane::FolderClearing cleared = quilvane::ClearFiles(folder_.File(sub), kClearingPattern);
            EXPECT_EQ(cleared.listingError, 0);
            EXPECT_TRUE(cleared.kept.empty());
            EXPECT_TRUE(Entries(sub).empty());

            interposed.refuseNameless = aside.refuseNameless;
            path.create(file);
            interposed = {};
            EXPECT_EQ(Bytes(folder_ / (sub + "/" + kName)), path.content);
            EXPECT_EQ(ModeOf(folder_ / (sub + "/" + kName)), 0660u);
            EXPECT_EQ(Entries(sub).size(), 1u);
        }
    }
}

// A file system that refuses the mode change as unsupported keeps the file with the mode it
// gives; a real failure creates nothing and leaves nothing behind.
TEST_F(CreatedAside, AModeChangeRefusedAsUnsupportedKeepsTheFileARealFailureNone) {
    struct Refusal {
        int error;
        bool kept;
    };
    for (const Refusal refusal : {Refusal{EPERM, true}, Refusal{EOPNOTSUPP, true}, Refusal{EIO, false}}) {
        for (const Aside& aside : kAsides) {
            for (const CreatePath& path : CreatePaths()) {
                SCOPED_TRACE(std::string(path.name) + ", " + aside.name + ", " + std::strerror(refusal.error));
                const std::string sub = ClassFolder(std::string("refused ") + path.name + " " + aside.name + " " +
                                                    std::to_string(refusal.error));
                const DataPath file = folder_.File(sub + "/" + kName);
                interposed.refuseNameless = aside.refuseNameless;
                interposed.modeChangeError = refusal.error;
                if (refusal.kept) {
                    EXPECT_NO_THROW(path.create(file));
                } else {
                    EXPECT_THROW(path.create(file), quilvane::IoError);
                }
                interposed = {};
                if (refusal.kept) {
                    EXPECT_EQ(Bytes(folder_ / (sub + "/" + kName)), path.content);
                    EXPECT_EQ(ModeOf(folder_ / (sub + "/" + kName)), 0600u);  // as made, before the mode change
                    EXPECT_EQ(Entries(sub).size(), 1u);
                } else {
                    EXPECT_TRUE(Entries(sub).empty());
                }
            }
        }
    }
}

// The first of the names in the system's folders, or nothing.
std::string Program(const char* name) {
    for (const char* folder : {"/usr/sbin/", "/sbin/", "/usr/bin/", "/bin/"}) {
        const std::string path = std::string(folder) + name;
        if (::access(path.c_str(), X_OK) == 0) return path;
    }
    return {};
}

// The same on a real FAT file system, which keeps no modes, links no files and makes no
// nameless ones: every file is made and kept. Mounted in a mount namespace of a child of its
// own, which takes the mount with it when it ends.
TEST(CreatedOnFat, EveryFileIsMadeWhereModesCannotChange) {
    std::string mkfs = Program("mkfs.fat");
    if (mkfs.empty()) mkfs = Program("mkfs.vfat");
    if (mkfs.empty()) GTEST_SKIP() << "no mkfs.fat here to make a FAT image; the interposed tests stand in";
    if (::geteuid() != 0) GTEST_SKIP() << "mounting a FAT image needs root; the interposed tests stand in";
    fakes::TempFolder folder;
    const std::string image = folder / "fat.img";
    const std::string mounted = folder / "mounted";
    fs::create_directories(mounted);
    if (std::system((mkfs + " -C " + image + " 4096 > /dev/null 2>&1").c_str()) != 0)
        GTEST_SKIP() << mkfs << " could not make an image";
    constexpr int kCannotMount = 77;
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            std::system(("mount -o loop -t vfat " + image + " " + mounted + " > /dev/null 2>&1").c_str()) != 0)
            ::_exit(kCannotMount);
        int failed = 0;
        for (const CreatePath& path : CreatePaths()) {
            const std::string name = std::string(path.name).substr(0, 8) + ".dat";
            try {
                path.create(quilvane::DataFolder(mounted).At(name));
                failed += Bytes(mounted + "/" + name) != path.content;
            } catch (const std::exception&) {
                ++failed;
            }
        }
        ::_exit(failed);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == kCannotMount) GTEST_SKIP() << "this system cannot mount a FAT image (no vfat, no loop)";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "files not made on FAT";
}

}  // namespace
