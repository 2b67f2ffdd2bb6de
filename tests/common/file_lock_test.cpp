/*
 * Tests how ReadLines, AppendLine, WriteAsOneLine and LockedFile behave while another process
 * holds a lock on the same file, and how a failed read reports its kind and errno. LockHolder
 * forks a child that takes a whole-file read or write lock, reports success over a pipe, and holds
 * the lock until its time runs out or the destructor kills it. Each locking test starts a steady
 * clock after the holder is ready. It then bounds the elapsed time to tell waiting apart from
 * giving up.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <csignal>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "quilvane/errors.h"
#include "quilvane/locked_file.h"
#include "quilvane/text_file.h"
#include "temp_folder.h"

using namespace quilvane;
using Clock = std::chrono::steady_clock;

namespace {

// Another machine holding the file: a child process takes a whole-file lock, tells the
// parent through a pipe, holds it for holdMs and exits.
class LockHolder {
public:
    // The constructor returns only once the child holds the lock, so each timing starts with the
    // file already held. If the child cannot open or lock the file, it exits without writing, read
    // sees end of file, and the constructor throws.
    LockHolder(const quilvane::DataPath& file, short type, int holdMs) {
        const std::string path = file.Full();
        int ready[2];
        if (pipe(ready) != 0) throw std::runtime_error("pipe");
        pid_ = fork();
        if (pid_ == 0) {
            close(ready[0]);
            int fd = open(path.c_str(), O_RDWR);
            // A zeroed flock has l_start and l_len of 0, which covers the whole file however far
            // it grows.
            struct flock lock {};
            lock.l_type = type;
            lock.l_whence = SEEK_SET;
            // F_SETLK fails rather than waits, so a file that is already held makes the child exit
            // with 1.
            if (fd < 0 || fcntl(fd, F_SETLK, &lock) != 0) _exit(1);
            char ok = 1;
            if (write(ready[1], &ok, 1) != 1) _exit(1);
            // holdMs is in milliseconds and usleep takes microseconds: 400 becomes 400,000.
            usleep(holdMs * 1000);
            _exit(0);
        }
        // The parent must close its own write end, or read would never see end of file when the
        // child exits without writing.
        close(ready[1]);
        char ok = 0;
        bool locked = read(ready[0], &ok, 1) == 1;
        close(ready[0]);
        if (!locked) throw std::runtime_error("the child could not lock the file");
    }
    ~LockHolder() {
        kill(pid_, SIGKILL);  // the test is over: release the file now
        int status;
        // Reaping the child ensures its lock is released before the temporary folder is removed.
        waitpid(pid_, &status, 0);
    }

private:
    pid_t pid_;
};

// Elapsed time in seconds as a double, for example 0.4 after 400 ms.
double SecondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// The writer holds for 400 ms. The read must wait past 0.2 s and still succeed before 1.2 s, so it
// retries rather than failing at once.
TEST(FileLock, ReaderWaitsForABriefWriterAndThenSucceeds) {
    fakes::TempFolder folder;
    const quilvane::DataPath file = folder.File("bbsData.dat");
    folder.WriteText("bbsData.dat", "post\r\n");
    LockHolder writer(file, F_WRLCK, 400);
    const auto start = Clock::now();
    EXPECT_EQ(ReadLines(file, FileKind::Records), std::vector<std::string>{"post"});
    const double waited = SecondsSince(start);
    EXPECT_GT(waited, 0.2);
    EXPECT_LT(waited, 1.2);
}

// The writer holds for 3 s, longer than the reader will wait. The read must throw IoFailure::Held,
// with the path in its message, between 1.3 and 2.5 s, and the holder is killed at scope end.
TEST(FileLock, ReaderGivesUpAfterAboutOneAndAHalfSeconds) {
    fakes::TempFolder folder;
    const quilvane::DataPath file = folder.File("bbsData.dat");
    folder.WriteText("bbsData.dat", "post\r\n");
    LockHolder writer(file, F_WRLCK, 3000);
    const auto start = Clock::now();
    try {
        ReadLines(file, FileKind::Records);
        FAIL() << "read while another program held the file";
    } catch (const IoError& e) {
        EXPECT_NE(std::string(e.what()).find(file.Full()), std::string::npos) << e.what();
        EXPECT_EQ(e.Failure(), IoFailure::Held);
    }
    const double waited = SecondsSince(start);
    EXPECT_GT(waited, 1.3);
    EXPECT_LT(waited, 2.5);
}

// A failed read says why by its kind and errno, so that a list passing over the file need not
// look at it again to learn why.
TEST(FailedRead, CarriesItsKindAndErrno) {
    const struct {
        const char* label;
        void (*plant)(const std::string& path);
        IoFailure failure;
        int error;
    } cases[] = {
        {"missing", [](const std::string&) {}, IoFailure::Missing, ENOENT},
        {"too large", [](const std::string& path) { ASSERT_EQ(::truncate(path.c_str(), 33 << 20), 0); },
         IoFailure::TooLarge, EFBIG},
        {"a folder", [](const std::string& path) { ASSERT_EQ(::mkdir(path.c_str(), 0777), 0); }, IoFailure::NotAFile,
         ENXIO},
        {"a link", [](const std::string& path) { ASSERT_EQ(::symlink("/etc/hostname", path.c_str()), 0); },
         IoFailure::Link, ELOOP},
    };
    // Each case gets a fresh folder. "missing" plants nothing. "too large" first writes a file so
    // that truncate can extend it to 33 << 20 = 34,603,008 bytes.
    for (const auto& c : cases) {
        fakes::TempFolder folder;
        const quilvane::DataPath file = folder.File("log_PC01.dat");
        if (std::string(c.label) == "too large") folder.WriteText("log_PC01.dat", "\r\n");
        c.plant(file.Full());
        try {
            ReadLines(file, FileKind::Records);
            ADD_FAILURE() << c.label << ": read";
        } catch (const IoError& e) {
            EXPECT_EQ(e.Failure(), c.failure) << c.label << ": " << e.what();
            EXPECT_EQ(e.Error(), c.error) << c.label << ": " << e.what();
        }
    }
}

// A 600 ms read lock must let this process read at once, yet hold AppendLine back. The final read
// shows that "b" follows the existing record.
TEST(FileLock, ReadersShareButWritersWait) {
    fakes::TempFolder folder;
    const quilvane::DataPath file = folder.File("log.dat");
    folder.WriteText("log.dat", "a\r\n");
    LockHolder reader(file, F_RDLCK, 600);

    auto start = Clock::now();
    EXPECT_EQ(ReadLines(file, FileKind::Records), std::vector<std::string>{"a"});
    EXPECT_LT(SecondsSince(start), 0.2);  // shared with the other reader

    start = Clock::now();
    AppendLine(file, "b");  // waits until the reader is gone
    EXPECT_GT(SecondsSince(start), 0.3);
    EXPECT_EQ(ReadLines(file, FileKind::Records), (std::vector<std::string>{"a", "b"}));
}

// The read lock outlasts the writer's wait, so WriteAsOneLine throws. Unchanged bytes show that it
// never truncated before holding the lock.
TEST(FileLock, RewriteDoesNotTruncateBeforeItHoldsTheLock) {
    fakes::TempFolder folder;
    const quilvane::DataPath file = folder.File("prof.dat");
    folder.WriteText("prof.dat", "name\r\nphoto\r\nanswer\r\n");
    LockHolder reader(file, F_RDLCK, 3000);
    EXPECT_THROW(WriteAsOneLine(file, "other"), IoError);
    EXPECT_EQ(fakes::TempFolder::GetBytes(file), "name\r\nphoto\r\nanswer\r\n");
}

// The inner block closes the LockedFile before GetBytes checks the result. Truncate replaced the
// whole content with "\r\n". A ReadWrite open of a missing file throws instead of creating it.
TEST(LockedFile, ReadWriteHoldsTheFileFromReadToTruncate) {
    fakes::TempFolder folder;
    const quilvane::DataPath file = folder.File("mail_box.dat");
    folder.WriteText("mail_box.dat", "mail 1\r\nmail 2\r\n");
    {
        LockedFile box(file, LockedFile::Mode::ReadWrite);
        EXPECT_EQ(box.ReadAll(FileKind::Records), "mail 1\r\nmail 2\r\n");
        box.Truncate("\r\n");
    }
    EXPECT_EQ(fakes::TempFolder::GetBytes(file), "\r\n");
    EXPECT_THROW(LockedFile(folder.File("none.dat"), LockedFile::Mode::ReadWrite), IoError);
}

}  // namespace
