/*
 * Tests how text_file and LockedFile keep shared record files whole. A file left with a torn last
 * line by an append that died is repaired by the next append, made from a forked child. The append
 * drops the torn tail and keeps every complete line. An append that fails partway, under a
 * file-size limit, removes its own bytes so the next record lands after the last whole one.
 * Truncate replaces a locked file's content whether the new text is shorter or longer.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <string>

#include "quilvane/errors.h"
#include "quilvane/locked_file.h"
#include "quilvane/text_file.h"
#include "temp_folder.h"

using namespace quilvane;

namespace {

// Runs fn in a child process (another machine's program) and returns its exit code.
template <class Fn>
int InChildProcess(Fn fn) {
    const pid_t pid = fork();
    if (pid == 0) {
        int code = 1;
        try {
            code = fn();
        } catch (...) {
            code = 2;
        }
        // _exit skips atexit handlers and stdio flushing, so the child cannot flush or tear down
        // the parent's copied test state.
        _exit(code);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // -1 when the child ended by a signal rather than exiting.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Writes beyond `limit` bytes of any file fail in this process from now on, midway through a
// write that crosses the limit, like a disk that fills up during the write.
void LimitFileSize(off_t limit) {
    // With SIGXFSZ ignored, a write past the limit fails with EFBIG instead of killing the
    // process, so AppendLine sees an error it can act on.
    signal(SIGXFSZ, SIG_IGN);
    struct rlimit r {
        static_cast<rlim_t>(limit), static_cast<rlim_t>(limit)
    };
    // Soft and hard limits are both set, and only in this process, which is why callers run it in
    // a child.
    setrlimit(RLIMIT_FSIZE, &r);
}

struct TornTailCase {
    const char* what;
    std::string before;    // the file as a dead append left it
    std::string expected;  // after one append of "C#c#3"
};

void PrintTo(const TornTailCase& c, std::ostream* os) { *os << c.what; }

class TornTail : public testing::TestWithParam<TornTailCase> {};

TEST_P(TornTail, AnAppendFromAnotherProcessCutsTheTornLineAndKeepsEveryCompleteRecord) {
    fakes::TempFolder folder;
    const quilvane::DataPath file = folder.File("bbsData.dat");
    fakes::TempFolder::PutBytes(file, GetParam().before);
    EXPECT_EQ(InChildProcess([&] {
                  AppendLine(file, "C#c#3");
                  return 0;
              }),
              0);
    EXPECT_EQ(fakes::TempFolder::GetBytes(file), GetParam().expected) << GetParam().what;
}

const std::string kLongTornRecord = "B#c#" + std::string(200000, 'x');

// For example, "\r\nA#c#1\r\nB#c#tor" is cut back after the last CRLF (9 bytes) before "C#c#3\r\n"
// is added. A lone CR counts as torn, a lone LF as whole.
INSTANTIATE_TEST_SUITE_P(
    Stores, TornTail,
    testing::Values(TornTailCase{"torn in a field", "\r\nA#c#1\r\nB#c#tor", "\r\nA#c#1\r\nC#c#3\r\n"},
                    TornTailCase{"torn between CR and LF", "\r\nA#c#1\r\nB#c#2\r", "\r\nA#c#1\r\nC#c#3\r\n"},
                    TornTailCase{"torn record longer than one read", "\r\nA#c#1\r\n" + kLongTornRecord,
                                 "\r\nA#c#1\r\nC#c#3\r\n"},
                    TornTailCase{"no line break at all", "B#c#tor", "C#c#3\r\n"},
                    TornTailCase{"whole records only", "\r\nA#c#1\r\n", "\r\nA#c#1\r\nC#c#3\r\n"},
                    TornTailCase{"a line ended by LF alone is whole", "A#c#1\n", "A#c#1\nC#c#3\r\n"},
                    TornTailCase{"empty file", "", "C#c#3\r\n"}),
    [](const testing::TestParamInfo<TornTailCase>& info) { return "Case" + std::to_string(info.index); });

TEST(AppendRecord, AWriteThatFailsMidwayCutsItsOwnBytesBack) {
    fakes::TempFolder folder;
    const quilvane::DataPath file = folder.File("log_PC01.dat");
    fakes::TempFolder::PutBytes(file, "\r\nA#c#1\r\n");
    // The record crosses the limit: part of it is written before the write fails.
    EXPECT_EQ(InChildProcess([&] {
                  // The file holds 9 bytes, so 11 bytes of the 106-byte record fit before the
                  // write fails.
                  LimitFileSize(20);
                  try {
                      AppendLine(file, "B#c#" + std::string(100, 'y'));
                  } catch (const IoError&) {
                      return 0;
                  }
                  // 3 means the append claimed success; 0 only when it threw IoError.
                  return 3;
              }),
              0);
    EXPECT_EQ(fakes::TempFolder::GetBytes(file), "\r\nA#c#1\r\n");
    // Without the limit, this append must land right after the last whole record.
    AppendLine(file, "C#c#3");
    EXPECT_EQ(fakes::TempFolder::GetBytes(file), "\r\nA#c#1\r\nC#c#3\r\n");
}

TEST(LockedFileTruncate, ReplacesTheContentShorterOrLonger) {
    fakes::TempFolder folder;
    const quilvane::DataPath file = folder.File("mail_box.dat");
    fakes::TempFolder::PutBytes(file, "\r\nA#c#1\r\nB#c#2\r\n");
    {
        LockedFile box(file, LockedFile::Mode::ReadWrite);
        box.Truncate("\r\nB#c#2\r\n");
    }
    EXPECT_EQ(fakes::TempFolder::GetBytes(file), "\r\nB#c#2\r\n");
    {
        LockedFile box(file, LockedFile::Mode::ReadWrite);
        box.Truncate("\r\nB#c#2\r\nlonger than before\r\n");
        EXPECT_TRUE(box.ContentChanged());
    }
    EXPECT_EQ(fakes::TempFolder::GetBytes(file), "\r\nB#c#2\r\nlonger than before\r\n");
}

}  // namespace
