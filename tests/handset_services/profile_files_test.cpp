/*
 * Checks the profile file helpers directly on a temporary folder. The tests cover the id read from
 * a page link, a new id made from the creation time and computer, the three paths of a profile and
 * its view files, and the record format with the text a search looks through.
 */
#include "services/profile_files.h"

#include <gtest/gtest.h>

#include "quilvane/errors.h"
#include "quilvane/file_bounds.h"
#include "temp_folder.h"

namespace {

using handset::ProfileUrlId;

// A fixed date; only the time varies between ids.
quilvane::LocalDateTime At(int hour, int minute, int second) { return {2026, 12, 17, hour, minute, second}; }

TEST(ProfileIdentity, TheUrlNamesTheProfileInEveryLinkForm) {
    // The folder holds a space, which must not disturb the id.
    const std::string folder = "/srv/class room/data/prof_html/";
    const char* links[] = {"090503PC01.html", "090503PC01prof_password.html", "090503PC01prof_delete_password.html"};
    for (const char* link : links) {
        EXPECT_EQ(ProfileUrlId(folder + link), "090503PC01") << link;
        EXPECT_EQ(ProfileUrlId("file://" + folder + link), "090503PC01") << link;
        // A Windows path with backslashes yields the same id.
        EXPECT_EQ(ProfileUrlId("C:\\class\\data\\prof_html\\" + std::string(link)), "090503PC01") << link;
    }
}

TEST(ProfileIdentity, AUrlThatNamesNoPlainFileGivesNoId) {
    for (const char* url :
         {"file:///data/prof_html/.html", "file:///data/prof_html/..", "file:///data/prof_html/",
          "file:///data/prof_html/..prof_password.html", "file:///data/prof_html/.prof_password.html"})
        EXPECT_EQ(ProfileUrlId(url), "") << url;
    // The explicit length 33 keeps the NUL inside the string; an id holding it is refused.
    EXPECT_EQ(ProfileUrlId(std::string("file:///data/prof_html/09\0PC.html", 33)), "");
    EXPECT_FALSE(handset::IsPlainProfileId("a/b"));
    EXPECT_FALSE(handset::IsPlainProfileId("a\\b"));
    EXPECT_TRUE(handset::IsPlainProfileId("090503PC01"));
}

class ProfileFolder : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* sub : {"data/prof_html", "data/prof_edit", "data/prof_counter"}) folder.MakeFolder(sub);
    }
    fakes::TempFolder folder;
    // Paths rooted at the temporary folder for computer PC01.
    handset::HandsetPaths paths{folder.path(), "PC01"};
};

TEST_F(ProfileFolder, AFreeIdIsTheTimeDigitsOfTheCreationThenTheComputer) {
    // Each time part is zero-padded to two digits, giving HHMMSS and then the computer.
    EXPECT_EQ(handset::NewProfileId(paths, At(0, 0, 7), "PC01"), "000007PC01");
    EXPECT_EQ(handset::NewProfileId(paths, At(23, 59, 59), "PC01"), "235959PC01");
    EXPECT_EQ(handset::NewProfileId(paths, At(9, 5, 3), "PC01"), "090503PC01");
}

TEST_F(ProfileFolder, TheThreePathsOfAProfile) {
    const handset::ProfileFiles files = handset::ProfilePaths(paths, "090503PC01");
    EXPECT_EQ(files.page.Full(), folder / "data/prof_html/090503PC01.html");
    EXPECT_EQ(files.record.Full(), folder / "data/prof_edit/090503PC01.dat");
    // The creation view file is the bare id; a view file adds the view time and the viewer,
    // 090503PC01 + 140503 + PC02.
    EXPECT_EQ(files.creationViewFile.Full(), folder / "data/prof_counter/090503PC01.dat");
    EXPECT_EQ(handset::ProfileViewFile(paths, "090503PC01", At(14, 5, 3), "PC02").Full(),
              folder / "data/prof_counter/090503PC01140503PC02.dat");
}

TEST_F(ProfileFolder, ATakenIdAdvancesASecondAtATime) {
    EXPECT_EQ(handset::NewProfileId(paths, At(9, 5, 3), "PC01"), "090503PC01");
    folder.WriteBytes("data/prof_edit/090503PC01.dat", "PC01\r\n");
    folder.WriteBytes("data/prof_html/090504PC01.html", "<html>\r\n");
    // A view file alone does not hold the name.
    folder.WriteBytes("data/prof_counter/090505PC01.dat", "\r\n");
    // 090503 is held by a record and 090504 by a page; 090505 has only a view file and is free.
    EXPECT_EQ(handset::NewProfileId(paths, At(9, 5, 3), "PC01"), "090505PC01");
    // Another computer's ids do not clash with PC01's files.
    EXPECT_EQ(handset::NewProfileId(paths, At(9, 5, 3), "PC02"), "090503PC02");

    folder.WriteBytes("data/prof_edit/235959PC01.dat", "PC01\r\n");
    // After 23:59:59 the search wraps to 000000.
    EXPECT_EQ(handset::NewProfileId(paths, At(23, 59, 59), "PC01"), "000000PC01");
}

TEST_F(ProfileFolder, RecordsHoldThirtyThreeLinesInCodePage932) {
    handset::ProfileRecord record;
    record.computer = "PC01";
    record.photoPath = "prof/illustration/illustration03.jpg";
    record.answers[0] = "pw";
    record.answers[1] = "はなこ";
    record.answers[30] = "最後";
    // A record has 33 lines: computer, photo path and answers[0] to answers[30].
    handset::WriteProfileRecord(folder.File("data/prof_edit/x.dat"), record);
    const std::string bytes = folder.ReadBytes("data/prof_edit/x.dat");
    // Compared byte for byte, so the multibyte lines are stored in code page 932, not UTF-8.
    std::string expected = "PC01\r\nprof/illustration/illustration03.jpg\r\npw\r\n\x82\xcd\x82\xc8\x82\xb1\r\n";
    // answers[2] to answers[29] are the 28 empty lines.
    for (int i = 0; i < 28; ++i) expected += "\r\n";
    expected += "\x8d\xc5\x8c\xe3\r\n";
    EXPECT_EQ(bytes, expected);

    const handset::ProfileRecord back = handset::ReadProfileRecord(folder.File("data/prof_edit/x.dat"));
    EXPECT_EQ(back.computer, "PC01");
    EXPECT_EQ(back.answers[1], "はなこ");
    EXPECT_EQ(back.answers[30], "最後");
}

// An answer longer than any line a reader takes back is refused, and the old record stays.
TEST_F(ProfileFolder, ARecordWithALineLongerThanAnyRecordIsNotWritten) {
    const quilvane::DataPath path = folder.File("data/prof_edit/x.dat");
    handset::ProfileRecord record;
    record.computer = "PC01";
    // A line of exactly kLongestLine bytes is written and read back whole.
    record.answers[1] = std::string(quilvane::kLongestLine, 'x');
    handset::WriteProfileRecord(path, record);
    EXPECT_EQ(handset::ReadProfileRecord(path).answers[1].size(), quilvane::kLongestLine);
    const std::string before = folder.ReadBytes("data/prof_edit/x.dat");
    record.answers[2] = std::string(quilvane::kLongestLine + 1, 'y');
    // One byte more throws IoError and leaves the old bytes untouched.
    EXPECT_THROW(handset::WriteProfileRecord(path, record), quilvane::IoError);
    EXPECT_EQ(folder.ReadBytes("data/prof_edit/x.dat"), before);
}

TEST_F(ProfileFolder, ShortAndLongRecordsAndTheSearchHaystack) {
    // A four-line record with a backslash photo path, which is kept as written.
    folder.WriteText("data/prof_edit/short.dat", "PC09\r\nmail_photo\\PC09.jpg\r\nsecretword\r\nニック\r\n");
    const handset::ProfileRecord shortRecord = handset::ReadProfileRecord(folder.File("data/prof_edit/short.dat"));
    EXPECT_EQ(shortRecord.photoPath, "mail_photo\\PC09.jpg");
    EXPECT_EQ(shortRecord.answers[1], "ニック");
    // Lines missing from a short record read as empty answers.
    EXPECT_EQ(shortRecord.answers[2], "");
    // Nothing follows the nickname, so no separator does either.
    EXPECT_EQ(handset::SearchHaystack(shortRecord), "ニック");

    std::string lines = "PC01\r\np\r\nsecretword\r\nnick\r\na2\r\n";
    for (int i = 3; i <= 30; ++i) lines += "\r\n";
    lines += "line34\r\n";
    folder.WriteText("data/prof_edit/long.dat", lines);
    const handset::ProfileRecord longRecord = handset::ReadProfileRecord(folder.File("data/prof_edit/long.dat"));
    // The nickname, answers 2 to 30 and the 34th line are joined with "#c#", so text past the 33rd
    // line still reaches the search.
    std::string haystack = "nick#c#a2";
    for (int i = 3; i <= 30; ++i) haystack += "#c#";
    haystack += "#c#line34";
    EXPECT_EQ(handset::SearchHaystack(longRecord), haystack);
}

}  // namespace
