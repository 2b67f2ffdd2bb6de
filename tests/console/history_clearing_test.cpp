#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "console/console_folders.h"
#include "console/history_clearing.h"
#include "fake_clear_confirmation.h"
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

// Also as root: a file that grants no write at all counts as read-only.
TEST_F(HistoryClearingTest, ReadOnlyAndLockedFilesSurvive) {
    dir.WriteText("data/mail_box/log_PC02.dat", "\r\n");
    dir.WriteText("data/mail_box/log_PC03.dat", "\r\n");
    dir.WriteText("data/prof_edit/100000PC03.dat", "PC03\r\n");
    ::chmod((dir / "data/mail_box/log_PC02.dat").c_str(), 0444);
    // A handset reading its mailbox, another appending to the profile record.
    quilvane::LockedFile reading(dir.File("data/mail_box/log_PC03.dat"), quilvane::LockedFile::Mode::Read);
    quilvane::LockedFile writing(dir.File("data/prof_edit/100000PC03.dat"), quilvane::LockedFile::Mode::Append);
    clearing.ClearHistory();
    auto expected = KeptFiles();
    expected["mail_box/log_PC02.dat"] = "\r\n";
    expected["mail_box/log_PC03.dat"] = "\r\n";
    expected["prof_edit/100000PC03.dat"] = "PC03\r\n";
    EXPECT_EQ(Files(), expected);
}

TEST_F(HistoryClearingTest, AMissingBoardIsCreatedAsOneEmptyLine) {
    fs::remove(dir / "data/bbs/bbsData.dat");
    fs::remove_all(dir / "data/prof_counter");  // a missing folder is nothing to clear
    clearing.ClearHistory();
    EXPECT_EQ(dir.ReadBytes("data/bbs/bbsData.dat"), "\r\n");
    EXPECT_FALSE(dir.Exists("data/log/log_PC01.dat"));
}

// The board is the only step that can fail: the clearing stops there, after the board's
// scratch pages, with nothing else cleared.
TEST_F(HistoryClearingTest, ABoardThatCannotBeWrittenStopsTheClearing) {
    fs::remove(dir / "data/bbs/bbsData.dat");
    fs::create_directory(dir / "data/bbs/bbsData.dat");
    EXPECT_THROW(clearing.ClearHistory(), quilvane::IoError);
    EXPECT_FALSE(dir.Exists("data/bbs/tmpPC01.html"));
    EXPECT_TRUE(dir.Exists("data/fortune/tmpPC01fortune1.html"));
    EXPECT_TRUE(dir.Exists("data/log/log_PC01.dat"));
    EXPECT_TRUE(dir.Exists("data/prof_counter/090503PC01.dat"));
}

}  // namespace
