#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "console/console_folders.h"
#include "console/history_clearing.h"
#include "fake_clear_confirmation.h"
#include "other_account.h"
#include "quilvane/errors.h"
#include "quilvane/locked_file.h"
#include "temp_folder.h"

namespace {

namespace fs = std::filesystem;

// What a class leaves behind, and what must stay.
const char* const kCleared[] = {
    "bbs/tmpPC01.html",
    "fortune/tmpPC01fortune1.html",
    "fortune/tmp",
    "log/log_PC01.dat",
    "log/log_PC02.dat",
    "log/logbook.txt",
    "mail_box/log_PC01.dat",
    "mail_log/log_PC01.dat",
    "number/tmpPC01.html",
    "price/tmpPC01.html",
    "price/tmp",
    "risk/tmpPC01adult.html",
    "tmp_photo/PC01.jpg",
    "tmp_photo/.hidden",
    "mail_photo/PC01110000.jpg",
    "mail_photo/notes",
    "prof_html/090503PC01.html",
    "prof_edit/090503PC01.dat",
    "prof_counter/090503PC01.dat",
    "prof_counter/090503PC01101500PC02.dat",
};
const char* const kKept[] = {
    "bbs/bbs.html",
    "fortune/fortune11.html",
    "fortune/message.txt",
    "log/readme.txt",
    "log/log_old/log_PC09.dat",
    "mail_box/spare.dat",
    "mail_photo/album/PC01.jpg",
    "number/number.html",
    "price/price.html",
    "risk/adult.html",
    "prof/prof_quest.txt",
    "prof/tmpPC01.html",
    "admin/data/tmpTEACHER.html",
    "admin/data/spam_Mail.txt",
    "index.html",
    "menu/header.txt",
    "spam_Mail/spam_Mail.txt",
    "kyouzai/contents/gurucha/log_x.dat",
};

class HistoryClearingTest : public ::testing::Test {
protected:
    HistoryClearingTest() {
        state.folders = console::DeriveConsoleFolders(dir / "data/admin");
        for (const char* file : kCleared) dir.WriteText(std::string("data/") + file, "x\r\n");
        for (const char* file : kKept) dir.WriteText(std::string("data/") + file, "x\r\n");
        dir.WriteText("data/bbs/bbsData.dat", "\r\nPC01#c#ip#c#t#c#たろう#c#こんにちは\r\n");
    }
    // Every file under data/ with its content.
    std::map<std::string, std::string> Files() const {
        std::map<std::string, std::string> files;
        for (const auto& entry : fs::recursive_directory_iterator(dir / "data"))
            if (entry.is_regular_file())
                files[fs::relative(entry.path(), dir / "data").string()] =
                    dir.ReadBytes(fs::relative(entry.path(), dir.path()).string());
        return files;
    }
    std::map<std::string, std::string> KeptFiles() const {
        std::map<std::string, std::string> files;
        for (const char* file : kKept) files[file] = "x\r\n";
        files["bbs/bbsData.dat"] = "\r\n";
        return files;
    }

    fakes::TempFolder dir;
    console::ConsoleState state;
    fakes::FakeClearConfirmation confirmation;
    console::HistoryClearing clearing{state, confirmation};
};

TEST_F(HistoryClearingTest, YesDeletesTheHistoryEmptiesTheBoardAndKeepsEverythingElse) {
    clearing.ClearHistory();
    using Asked = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(confirmation.asked, (Asked{{"データをすべて消去してよろしいですか？", "消去の確認"}}));
    EXPECT_EQ(Files(), KeptFiles());
    EXPECT_TRUE(fs::is_directory(dir / "data/mail_photo/album"));
    EXPECT_TRUE(fs::is_directory(dir / "data/log/log_old"));
}

TEST_F(HistoryClearingTest, NoChangesNothing) {
    const auto before = Files();
    confirmation.answer = false;
    clearing.ClearHistory();
    EXPECT_EQ(confirmation.asked.size(), 1u);
    EXPECT_EQ(Files(), before);
}

TEST_F(HistoryClearingTest, ASecondClearingChangesNothing) {
    clearing.ClearHistory();
    const auto after = Files();
    clearing.ClearHistory();
    EXPECT_EQ(Files(), after);
}

// The one message the clearing ends with, or "" when it ended without one.
std::string MessageOf(console::HistoryClearing& clearing) {
    try {
        clearing.ClearHistory();
    } catch (const quilvane::IoError& e) {
        return e.what();
    }
    return "";
}

std::size_t Count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// Also as root: a file that grants no write at all counts as read-only. Both are cleared
// around and named to the teacher afterwards, folders are not.
TEST_F(HistoryClearingTest, ReadOnlyAndLockedFilesSurviveAndAreNamed) {
    dir.WriteText("data/mail_box/log_PC02.dat", "\r\n");
    dir.WriteText("data/mail_box/log_PC03.dat", "\r\n");
    dir.WriteText("data/prof_edit/100000PC03.dat", "PC03\r\n");
    ::chmod((dir / "data/mail_box/log_PC02.dat").c_str(), 0444);
    // A handset reading its mailbox, another appending to the profile record.
    quilvane::LockedFile reading(dir.File("data/mail_box/log_PC03.dat"), quilvane::LockedFile::Mode::Read);
    quilvane::LockedFile writing(dir.File("data/prof_edit/100000PC03.dat"), quilvane::LockedFile::Mode::Append);
    const std::string message = MessageOf(clearing);
    auto expected = KeptFiles();
    expected["mail_box/log_PC02.dat"] = "\r\n";
    expected["mail_box/log_PC03.dat"] = "\r\n";
    expected["prof_edit/100000PC03.dat"] = "PC03\r\n";
    EXPECT_EQ(Files(), expected);
    EXPECT_EQ(message,
              std::string(console::kClearingLeftFiles) +                                                            //
                  "\n" + (dir / "data/mail_box") + ": read-only 1 件、in use by another program 1 件" +              //
                  "\n" + (dir / "data/prof_edit") + ": in use by another program 1 件" +                            //
                  "\nCannot delete file " + (dir / "data/mail_box/log_PC02.dat") + ": read-only" +                  //
                  "\nCannot delete file " + (dir / "data/mail_box/log_PC03.dat") + ": in use by another program" +  //
                  "\nCannot delete file " + (dir / "data/prof_edit/100000PC03.dat") + ": in use by another program");
}

// A folder the teacher's account may not write keeps its files: each is named, with why, and
// the rest of the class is cleared.
TEST_F(HistoryClearingTest, FilesInAFolderTheTeacherMayNotWriteAreNamed) {
    fakes::OpenToEveryone(dir.path());
    fs::permissions(dir / "data/mail_log", fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                               fs::perms::others_read | fs::perms::others_exec);
    std::string message;
    {
        const fakes::OtherAccount teacher;
        message = MessageOf(clearing);
    }
    EXPECT_TRUE(dir.Exists("data/mail_log/log_PC01.dat"));
    EXPECT_FALSE(dir.Exists("data/mail_box/log_PC01.dat"));
    EXPECT_FALSE(dir.Exists("data/prof_counter/090503PC01.dat"));
    // What such a refusal usually means in a class is said after the files.
    EXPECT_EQ(message, std::string(console::kClearingLeftFiles) + "\n" + (dir / "data/mail_log") +
                           ": Permission denied 1 件\nCannot delete file " + (dir / "data/mail_log/log_PC01.dat") +
                           ": Permission denied\n" + console::kClearingDeniedHint);
}

// Something a pupil put where the board belongs, which the clearing cannot empty.
struct BoardInTheWay {
    const char* label;
    void (*plant)(const fakes::TempFolder& dir, const std::string& board);
    bool asAnotherAccount = false;
};

void PrintTo(const BoardInTheWay& c, std::ostream* out) { *out << c.label; }

const char* const kOutsideBoard = "outside.dat";
const char* const kOutsideBytes = "\r\nPC09#c#ip#c#t#c#外#c#そのまま\r\n";

const BoardInTheWay kBoardsInTheWay[] = {
    {"Pipe", [](const fakes::TempFolder&, const std::string& board) { ::mkfifo(board.c_str(), 0666); }},
    {"Socket",
     [](const fakes::TempFolder&, const std::string& board) {
         const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
         sockaddr_un address{};
         address.sun_family = AF_UNIX;
         board.copy(address.sun_path, sizeof address.sun_path - 1);
         ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
         ::close(fd);
     }},
    {"Folder", [](const fakes::TempFolder&, const std::string& board) { fs::create_directory(board); }},
    {"Unreadable",
     [](const fakes::TempFolder& dir, const std::string& board) {
         dir.WriteText("data/bbs/bbsData.dat", "\r\nPC01#c#ip#c#t#c#たろう#c#こんにちは\r\n");
         fakes::OpenToEveryone(dir.path());
         fakes::MakeUnreadable(board);
     },
     true},
    {"SecondName",
     [](const fakes::TempFolder& dir, const std::string& board) {
         dir.WriteBytes(kOutsideBoard, kOutsideBytes);
         fs::create_hard_link(dir / kOutsideBoard, board);
     }},
};

class BoardInTheWayTest : public HistoryClearingTest, public ::testing::WithParamInterface<BoardInTheWay> {};

// The board is passed over, everything else is cleared, and the one message names the board.
TEST_P(BoardInTheWayTest, EverythingElseIsClearedAndTheBoardIsNamed) {
    const std::string board = dir / "data/bbs/bbsData.dat";
    fs::remove(board);
    GetParam().plant(dir, board);
    std::string message;
    if (GetParam().asAnotherAccount) {
        fakes::OtherAccount pupil;
        message = MessageOf(clearing);
    } else {
        message = MessageOf(clearing);
    }
    for (const char* file : kCleared) EXPECT_FALSE(dir.Exists(std::string("data/") + file)) << file;
    for (const char* file : kKept) EXPECT_EQ(dir.ReadBytes(std::string("data/") + file), "x\r\n") << file;
    EXPECT_EQ(message.rfind(console::kClearingLeftFiles, 0), 0u) << message;
    // A board this account may not write is a refusal: the hint follows the board's line.
    const bool denied = GetParam().asAnotherAccount;
    EXPECT_EQ(Count(message, "\n"), denied ? 2u : 1u) << message;
    EXPECT_EQ(Count(message, console::kClearingDeniedHint), denied ? 1u : 0u) << message;
    EXPECT_EQ(Count(message, board + ":"), 1u) << message;
    if (dir.Exists(kOutsideBoard)) {
        EXPECT_EQ(dir.ReadBytes(kOutsideBoard), kOutsideBytes);
    }
}

INSTANTIATE_TEST_SUITE_P(Boards, BoardInTheWayTest, ::testing::ValuesIn(kBoardsInTheWay),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(HistoryClearingTest, AMissingBoardIsCreatedAsOneEmptyLine) {
    fs::remove(dir / "data/bbs/bbsData.dat");
    fs::remove_all(dir / "data/prof_counter");  // a missing folder is nothing to clear
    clearing.ClearHistory();
    EXPECT_EQ(dir.ReadBytes("data/bbs/bbsData.dat"), "\r\n");
    EXPECT_FALSE(dir.Exists("data/log/log_PC01.dat"));
}

// Every folder the clearing walks, with the start of the names it deletes there.
struct ClearedFolder {
    const char* folder;
    const char* prefix;
};

void PrintTo(const ClearedFolder& c, std::ostream* out) { *out << c.folder; }

const ClearedFolder kClearedFolders[] = {
    {"bbs", "tmp"},       {"fortune", "tmp"},    {"log", "log"},        {"mail_box", "log"},     {"mail_log", "log"},
    {"number", "tmp"},    {"price", "tmp"},      {"risk", "tmp"},       {"tmp_photo", ""},       {"mail_photo", ""},
    {"prof_html", ""},    {"prof_edit", ""},     {"prof_counter", ""},
};

class OddNamesTest : public HistoryClearingTest, public ::testing::WithParamInterface<ClearedFolder> {};

// Any pupil can name a file so that its "\" reads as a step of a path, an empty one, "." or
// "..". Each is an entry of its folder like any other: deleted when it may be, and when it is
// read-only named as listed (a line break or a stray byte in it shown as U+FFFD), while the
// rest of the class is cleared.
TEST_P(OddNamesTest, AreClearedLikeAnyNameAndKeptOnesNamedAsListed) {
    const std::string folder = GetParam().folder, prefix = GetParam().prefix;
    for (const char* odd : {"\\..\\a.dat", "\\.\\b.dat", "\\\\c.dat", "d.dat\\", "..\\e.jpg", ".\\f.jpg"})
        dir.WriteText("data/" + folder + "/" + prefix + odd, "x\r\n");
    const std::string readOnly = prefix + "\\..\\ro\n\xff.dat";
    dir.WriteText("data/" + folder + "/" + readOnly, "x\r\n");
    ::chmod((dir / ("data/" + folder + "/" + readOnly)).c_str(), 0444);

    const std::string message = MessageOf(clearing);

    auto expected = KeptFiles();
    expected[folder + "/" + readOnly] = "x\r\n";
    EXPECT_EQ(Files(), expected);
    EXPECT_EQ(message, std::string(console::kClearingLeftFiles) + "\n" + (dir / ("data/" + folder)) +
                           ": read-only 1 件\nCannot delete file " + (dir / ("data/" + folder)) + "/" + prefix +
                           "\\..\\ro\uFFFD\uFFFD.dat: read-only");
    // Kept, it is met the same way by the next clearing, which goes on past it again.
    EXPECT_EQ(MessageOf(clearing), message);
}

INSTANTIATE_TEST_SUITE_P(Folders, OddNamesTest, ::testing::ValuesIn(kClearedFolders),
                         [](const auto& info) { return std::string(info.param.folder); });

// A class year's kept files: the message counts them by folder and reason but names only the
// first fifteen, so that its box fits the screen.
TEST_F(HistoryClearingTest, ManyKeptFilesAreCountedAndOnlyTheFirstNamed) {
    const std::pair<const char*, int> planted[] = {{"log/log_PC%02d.dat", 25}, {"mail_box/log_PC%02d.dat", 20},
                                                   {"prof_edit/1000%02dPC01.dat", 15}};
    for (const auto& [pattern, count] : planted)
        for (int i = 1; i <= count; ++i) {
            char name[64];
            std::snprintf(name, sizeof name, pattern, i);
            dir.WriteText(std::string("data/") + name, "\r\n");
            ::chmod((dir / (std::string("data/") + name)).c_str(), 0444);
        }
    // A handset reads its mailbox.
    ::chmod((dir / "data/mail_box/log_PC01.dat").c_str(), 0644);
    quilvane::LockedFile reading(dir.File("data/mail_box/log_PC01.dat"), quilvane::LockedFile::Mode::Read);

    const std::string message = MessageOf(clearing);

    std::string expected = std::string(console::kClearingLeftFiles) +                             //
                           "\n" + (dir / "data/log") + ": read-only 25 件" +                           //
                           "\n" + (dir / "data/mail_box") + ": in use by another program 1 件、" +  //
                           "read-only 19 件" +                                                    //
                           "\n" + (dir / "data/prof_edit") + ": read-only 15 件";
    for (int i = 1; i <= 15; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "log_PC%02d.dat", i);
        expected += "\nCannot delete file " + (dir / "data/log/") + name + ": read-only";
    }
    expected += "\nほか 45 件";
    EXPECT_EQ(message, expected);
}

// A pupil's folder in place of a cleared one, which this account may not list (a folder of his
// own with its read permission taken away): it is named, never taken as empty.
TEST_F(HistoryClearingTest, AFolderThatCannotBeListedIsNamed) {
    fakes::OpenToEveryone(dir.path());
    ::chmod((dir / "data/mail_photo").c_str(), 02733);
    std::string message;
    {
        const fakes::OtherAccount teacher;
        message = MessageOf(clearing);
    }
    EXPECT_TRUE(dir.Exists("data/mail_photo/PC01110000.jpg"));
    EXPECT_FALSE(dir.Exists("data/tmp_photo/PC01.jpg"));
    EXPECT_FALSE(dir.Exists("data/prof_html/090503PC01.html"));
    EXPECT_EQ(message, std::string(console::kClearingLeftFiles) + "\nCannot list folder " + (dir / "data/mail_photo") +
                           ": Permission denied\n" + console::kClearingDeniedHint);
}

// A file the teacher's account did not make, as the pupil's account left it, in a folder the
// class shares: whether it goes turns on its write bits and its lock, never on whether this
// account may open it.
struct PupilsFile {
    const char* label;
    mode_t mode;
    bool held;           // the pupil's handset holds it under its lock
    const char* reason;  // why it stays; null when it goes
};

void PrintTo(const PupilsFile& c, std::ostream* out) { *out << c.label; }

const PupilsFile kPupilsFiles[] = {
    {"WritableByThisAccount", 0666, false, nullptr},
    {"OwnerOnly", 0600, false, nullptr},
    {"OwnerWritableReadable", 0644, false, nullptr},
    {"OwnerWritableReadableHeld", 0644, true, "in use by another program"},
    {"NoWriteBit", 0444, false, "read-only"},
};

class PupilsFileTest : public HistoryClearingTest, public ::testing::WithParamInterface<PupilsFile> {};

TEST_P(PupilsFileTest, GoesUnlessReadOnlyOrHeld) {
    const PupilsFile& c = GetParam();
    const std::string mailbox = "data/mail_box/log_PC01.dat";
    fakes::OpenToEveryone(dir.path());
    ::chmod((dir / mailbox).c_str(), c.mode);
    std::unique_ptr<quilvane::LockedFile> held;
    if (c.held) held = std::make_unique<quilvane::LockedFile>(dir.File(mailbox), quilvane::LockedFile::Mode::Read);
    std::string message;
    {
        const fakes::OtherAccount teacher;
        message = MessageOf(clearing);
    }
    EXPECT_EQ(dir.Exists(mailbox), c.reason != nullptr);
    EXPECT_FALSE(dir.Exists("data/log/log_PC01.dat"));
    const std::string expected = c.reason == nullptr ? ""
                                                     : std::string(console::kClearingLeftFiles) + "\n" +
                                                           (dir / "data/mail_box") + ": " + c.reason + " 1 件" +
                                                           "\nCannot delete file " + (dir / mailbox) + ": " + c.reason;
    EXPECT_EQ(message, expected);
}

INSTANTIATE_TEST_SUITE_P(Modes, PupilsFileTest, ::testing::ValuesIn(kPupilsFiles),
                         [](const auto& info) { return std::string(info.param.label); });

}  // namespace
