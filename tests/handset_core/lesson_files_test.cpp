/*
 * Checks that RegenerateLessonFiles builds textprocessor3.js, mytables6.js and option1-1.html
 * under data/kyouzai/contents from their templates, putting the chat path lines where a marker
 * stands, and that it guards the work with the lock file kLock. The fixture writes three small
 * templates into a temporary folder, and each test runs a start-up and reads the outputs back. The
 * lock tests hold the file as another handset would, through an open-file-description record lock.
 * They bound every wait, either with timings or in a forked child that an alarm kills, so a wait
 * without end fails instead of hanging.
 */
#include "handset/lesson_files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <future>

#include <chrono>
#include <filesystem>
#include <thread>

#include "quilvane/chat_paths.h"
#include "quilvane/errors.h"
#include "temp_folder.h"

namespace {

// The lock file a start-up takes before it writes; most tests check that it is gone afterwards,
// however the run ended.
constexpr const char* kLock = "data/kyouzai/contents/gurucha/EC-flag.txt";

class LessonFilesTest : public ::testing::Test {
protected:
    LessonFilesTest() {
        // Both script templates carry the marker line //quilvaneChatPaths, and the about page
        // carries quilvaneAboutText inside a script string.
        folder.WriteText("data/kyouzai/contents/js/textprocessor.js",
                         "function tp(){}\r\n//quilvaneChatPaths\r\nvar done=1;\r\n");
        folder.WriteText("data/kyouzai/contents/gurucha/mytables.js", "//quilvaneChatPaths\r\nvar t=[];\r\n");
        folder.WriteText("data/kyouzai/contents/option1-0.html",
                         "<html>\r\n<script>var a=\"quilvaneAboutText\";</script>\r\n</html>\r\n");
    }
    std::string Read(const std::string& relative) { return folder.ReadText("data/kyouzai/contents/" + relative); }
    // The three chat path lines for this folder (a temporary folder needs no escapes).
    std::string PathLines() const {
        // Built without escaping, which matches ChatPathLines only while the root holds no
        // backslash or quote.
        const std::string chat = folder.path() + "/data/kyouzai/contents/gurucha/";
        return "var myFile=\"" + chat +
               "gurucha.txt\";\r\n"
               "var myRegiFile=\"" +
               chat +
               "myregilist.txt\";\r\n"
               "var myPermiFile=\"" +
               chat + "writenow.txt\";\r\n";
    }

    fakes::TempFolder folder;
};

TEST_F(LessonFilesTest, ScriptsGetThePathLinesAndTheAboutPageItsText) {
    // PathLines leaves the root unescaped, so this test's expectations hold only when the
    // temporary path needs no escapes.
    ASSERT_EQ(folder.path().find_first_of("\\\""), std::string::npos);
    handset::RegenerateLessonFiles(folder.path());
    const std::string lines = PathLines();
    // As expected here, each template line is written after a CRLF, the marker line becomes the
    // three path lines, and the file ends with one CRLF: "function tp(){}" comes out as
    // "\r\nfunction tp(){}".
    const std::string processor = "\r\nfunction tp(){}\r\n" + lines + "\r\nvar done=1;";
    EXPECT_EQ(Read("js/textprocessor3.js"), processor + "\r\n");
    // mytables6.js holds the text-processor lines ahead of its own, so its expectation begins with
    // processor.
    EXPECT_EQ(Read("gurucha/mytables6.js"), processor + "\r\n" + lines + "\r\nvar t=[];\r\n");
    // The about page's lines run together with no CRLF between them, the marker is filled with the
    // about text, and one CRLF ends the file.
    EXPECT_EQ(Read("option1-1.html"),
              "<html><script>var a=\"スマートフォンにおける情報モラル指導教材\u3000『クイルベンZER3※』  "
              "Version1.00(2014/03/25) \\n\\n※ 制作：クイルベン教材開発グループ（2013年度）"
              "\\n「中学生のための情報モラル教材の開発と実践」の研究成果物\";</script></html>\r\n");
    // The lock file is removed once the outputs are written.
    EXPECT_FALSE(folder.Exists(kLock));
}

TEST(ChatPathLinesTest, PathsAreScriptStringLiterals) {
    // In all three lines, each backslash in the root is doubled and each double quote gets a
    // backslash before it, as a script string literal needs.
    EXPECT_EQ(quilvane::ChatPathLines("/srv/a\\b \"c\""),
              "var myFile=\"/srv/a\\\\b \\\"c\\\"/data/kyouzai/contents/gurucha/gurucha.txt\";\r\n"
              "var myRegiFile=\"/srv/a\\\\b \\\"c\\\"/data/kyouzai/contents/gurucha/myregilist.txt\";\r\n"
              "var myPermiFile=\"/srv/a\\\\b \\\"c\\\"/data/kyouzai/contents/gurucha/writenow.txt\";\r\n");
}

TEST_F(LessonFilesTest, TemplateWithoutMarkerOrWithTwoMarkers) {
    // Each of two markers on one line becomes the three path lines; a template without a marker is
    // copied line by line.
    folder.WriteText("data/kyouzai/contents/js/textprocessor.js", "a\r\n//quilvaneChatPaths//quilvaneChatPaths\r\n");
    folder.WriteText("data/kyouzai/contents/gurucha/mytables.js", "plain\r\n");
    handset::RegenerateLessonFiles(folder.path());
    const std::string lines = PathLines();
    EXPECT_EQ(Read("js/textprocessor3.js"), "\r\na\r\n" + lines + lines + "\r\n");
    EXPECT_EQ(Read("gurucha/mytables6.js"), "\r\na\r\n" + lines + lines + "\r\nplain\r\n");
}

// Takes the lock file as a handset does while it generates: created, held by an exclusive
// record lock, its line written. Returns the descriptor that holds it.
int HoldLikeAHandset(const std::string& path) {
    // O_EXCL fails when the file already exists, so the helper throws instead of sharing a lock
    // file that is already there.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    // A zeroed flock with F_WRLCK from SEEK_SET locks the whole file (l_start 0, l_len 0). As an
    // OFD lock it belongs to this open file description, so it is released when this descriptor is
    // closed or its process dies.
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    if (fd < 0 || fcntl(fd, F_OFD_SETLK, &lock) != 0 || ::write(fd, "busy\r\n", 6) != 6)
        throw std::runtime_error("cannot hold " + path);
    return fd;
}

// Runs fn in a child process that is killed after `seconds`: a wait without end fails the
// test instead of hanging it. The child's exit code: 0 done, 1 an IoError, -1 killed.
template <class Fn>
int InBoundedChild(int seconds, Fn fn) {
    const pid_t pid = fork();
    if (pid == 0) {
        // An unhandled SIGALRM ends the child by signal, which waitpid reports as not exited.
        alarm(static_cast<unsigned>(seconds));
        int code = 0;
        try {
            fn();
        } catch (const quilvane::IoError&) {
            code = 1;
        }
        // _exit keeps the forked copy from running the test process's exit handlers and flushing
        // its streams.
        _exit(code);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // Any end by a signal, whether the alarm or an abort from an uncaught exception, maps to -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(LessonFilesTest, WaitsWhileAnotherHandsetHoldsTheLockThenRegenerates) {
    // The promise lets the start-up begin only after the other thread holds the lock.
    std::promise<void> held;
    std::thread other([this, &held] {
        const int fd = HoldLikeAHandset(folder / kLock);
        held.set_value();
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        // After 300 ms, past the 100 passed as the stale age, nothing is written yet: a lock that
        // is held is waited for whatever its age.
        EXPECT_FALSE(folder.Exists("data/kyouzai/contents/js/textprocessor3.js"));
        // The file is removed while the record lock is still held, so the waiting start-up next
        // finds no lock file rather than an unheld one.
        std::filesystem::remove(folder / kLock);
        ::close(fd);
    });
    held.get_future().wait();
    handset::RegenerateLessonFiles(folder.path(), 20, 100);  // held, so never stale
    other.join();
    EXPECT_TRUE(folder.Exists("data/kyouzai/contents/option1-1.html"));
    EXPECT_FALSE(folder.Exists(kLock));
}

// A pupil's program that holds the lock file and never lets go: the start-up waits its bounded
// time, leaves the lessons and that file as they are, and says why.
TEST_F(LessonFilesTest, ALockHeldForEverIsWaitedForABoundedTimeThenTheLessonsStayAsTheyAre) {
    folder.WriteText("data/kyouzai/contents/js/textprocessor3.js", "earlier\r\n");
    const int fd = HoldLikeAHandset(folder / kLock);
    const auto start = std::chrono::steady_clock::now();
    // The fourth argument caps the wait: with 400 ms the call gives up after at least that long,
    // well under five seconds, and returns a message naming the lock path instead of throwing.
    const std::string why = handset::RegenerateLessonFiles(folder.path(), 20, 100, 400);
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_GE(waited, std::chrono::milliseconds(400));
    EXPECT_LT(waited, std::chrono::seconds(5));
    EXPECT_NE(why.find(folder / kLock), std::string::npos) << why;
    // On giving up nothing is written: the earlier output stays and the about page never appears.
    EXPECT_EQ(Read("js/textprocessor3.js"), "earlier\r\n");
    EXPECT_FALSE(folder.Exists("data/kyouzai/contents/option1-1.html"));
    // The other holder's file keeps its content and is not removed.
    EXPECT_EQ(folder.ReadBytes(kLock), "busy\r\n") << "the holder's file is left to it";
    ::close(fd);
    // Once let go, the next start-up renews them.
    EXPECT_EQ(handset::RegenerateLessonFiles(folder.path(), 20, 100, 400), "");
    EXPECT_TRUE(folder.Exists("data/kyouzai/contents/option1-1.html"));
    EXPECT_FALSE(folder.Exists(kLock));
}

TEST_F(LessonFilesTest, ALockWhoseHolderWasKilledIsTakenOverAtOnce) {
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    // The child takes the lock, reports through the pipe that it holds it, then waits until it is
    // killed.
    const pid_t holder = fork();
    if (holder == 0) {
        HoldLikeAHandset(folder / kLock);
        char ok = 1;
        if (::write(ready[1], &ok, 1) != 1) _exit(1);
        pause();
        _exit(0);
    }
    char ok = 0;
    ASSERT_EQ(::read(ready[0], &ok, 1), 1);
    // SIGKILL gives the holder no chance to remove its file; the kernel drops its record lock as
    // the process ends, leaving an unlocked file behind.
    kill(holder, SIGKILL);
    waitpid(holder, nullptr, 0);
    ASSERT_TRUE(folder.Exists(kLock));
    // Ten minutes before the age rule would take it: only the dead holder's released record
    // lock lets the start-up through in time.
    EXPECT_EQ(InBoundedChild(20, [this] { handset::RegenerateLessonFiles(folder.path(), 20, 600000); }), 0);
    EXPECT_TRUE(folder.Exists("data/kyouzai/contents/gurucha/mytables6.js"));
    EXPECT_FALSE(folder.Exists(kLock));
}

TEST_F(LessonFilesTest, AnEmptyLockFileNobodyHoldsIsTakenOverOnceItIsStale) {
    // An empty file with no lock on it: only the stale age, 300 ms here, lets the start-up take
    // it, so the call takes at least that long.
    folder.WriteText(kLock, "");
    const auto start = std::chrono::steady_clock::now();
    handset::RegenerateLessonFiles(folder.path(), 20, 300);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(300));
    EXPECT_TRUE(folder.Exists("data/kyouzai/contents/gurucha/mytables6.js"));
    EXPECT_FALSE(folder.Exists(kLock));
}

TEST_F(LessonFilesTest, AStaleLockThatCannotBeRemovedIsAnErrorNotAWaitWithoutEnd) {
    // A folder in the lock file's place can be neither locked nor deleted as a file.
    folder.MakeFolder(kLock);
    // In a child bounded to 20 s, the start-up ends with an IoError (exit code 1) instead of
    // waiting on a lock file it can neither take nor remove.
    EXPECT_EQ(InBoundedChild(20, [this] { handset::RegenerateLessonFiles(folder.path(), 20, 200); }), 1);
    EXPECT_FALSE(folder.Exists("data/kyouzai/contents/js/textprocessor3.js"));
    try {
        // Run again in this process so the error text can be read; it must name the lock file.
        handset::RegenerateLessonFiles(folder.path(), 20, 200);
        FAIL() << "no error";
    } catch (const quilvane::IoError& e) {
        EXPECT_NE(std::string(e.what()).find("EC-flag.txt"), std::string::npos) << e.what();
    }
}

TEST_F(LessonFilesTest, TwoStartsAtOnceBothFinishWithWholeFiles) {
    // With a stale age of 30 s neither start-up takes over the other's held lock, so one waits for
    // the other and every output ends whole.
    std::thread a([this] { handset::RegenerateLessonFiles(folder.path(), 5, 30000); });
    std::thread b([this] { handset::RegenerateLessonFiles(folder.path(), 5, 30000); });
    a.join();
    b.join();
    const std::string lines = quilvane::ChatPathLines(folder.path());
    EXPECT_EQ(Read("js/textprocessor3.js"), "\r\nfunction tp(){}\r\n" + lines + "\r\nvar done=1;\r\n");
    EXPECT_FALSE(folder.Exists(kLock));
}

TEST_F(LessonFilesTest, MissingTemplateReleasesTheLockAndKeepsEarlierOutputs) {
    std::filesystem::remove(folder / "data/kyouzai/contents/gurucha/mytables.js");
    // mytables.js is missing, so the call throws. textprocessor3.js is already written, so it is
    // produced before mytables6.js and the about page comes after both, and the lock is still
    // removed.
    EXPECT_THROW(handset::RegenerateLessonFiles(folder.path()), quilvane::IoError);
    EXPECT_TRUE(folder.Exists("data/kyouzai/contents/js/textprocessor3.js"));
    EXPECT_FALSE(folder.Exists("data/kyouzai/contents/option1-1.html"));
    EXPECT_FALSE(folder.Exists(kLock));
}

TEST(LessonFilesNoData, MissingLockFolderFailsBeforeWritingAnything) {
    fakes::TempFolder empty;
    // Without data/kyouzai/contents/gurucha the lock file cannot be created, so the call throws
    // before any file or folder is made.
    EXPECT_THROW(handset::RegenerateLessonFiles(empty.path()), quilvane::IoError);
    EXPECT_TRUE(std::filesystem::is_empty(empty.path()));
}

}  // namespace
