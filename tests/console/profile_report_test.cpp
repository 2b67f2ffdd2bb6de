/*
 * Checks console::ProfilesContent, which turns the profile records in data/prof_edit, the view
 * files in data/prof_counter and the questions in prof/prof_quest.txt into table rows. The fixture
 * writes three questions, the first of them the password. Profile and Views add records and empty
 * view files by name. Picture and kHeading give the expected picture cell and the heading row,
 * with one heading cell per question line.
 */
#include <string>

#include "quilvane/errors.h"
#include "report_fixture.h"

namespace {

using console_test::ReportTest;

class ProfileReportTest : public ReportTest {
protected:
    ProfileReportTest() {
        // Both folders exist from the start, so each test removes or fills only what it checks.
        dir.MakeFolder("data/prof_edit");
        dir.MakeFolder("data/prof_counter");
        Write("prof/prof_quest.txt", "パスワード\r\nニックネーム\r\n<b>しゅみ</b>\r\n");
    }
    void Profile(const std::string& id, const std::string& record) { Write("prof_edit/" + id + ".dat", record); }
    void Views(std::initializer_list<const char*> names) {
        for (const char* name : names) Write(std::string("prof_counter/") + name, "\r\n");
    }
    // The expected source is an absolute file URL under the temporary data folder.
    std::string Picture(const std::string& relative) {
        return "<td><img src=\"file://" + dir.path() + "/data/" + relative + "\" border=\"0\"></td>";
    }
    static constexpr const char* kHeading =
        "<tr><td>回数</td><td>コンピュータ名</td><td>画像</td><td>パスワード</td><td>ニックネーム</td>"
        "<td><b>しゅみ</b></td></tr>";
};

TEST_F(ProfileReportTest, NoProfileGivesNoContentNotEvenTheHeading) {
    std::filesystem::remove(dir / "data/prof/prof_quest.txt");  // not even read
    Views({"090503PC01.dat"});
    // Even with a view file present, no record means an empty string.
    EXPECT_EQ(console::ProfilesContent(context), "");
}

TEST_F(ProfileReportTest, RowsInReverseNameOrderWithThePasswordMaskedAndAnswersEscaped) {
    dir.WriteBytes("data/prof/illustration/illustration03.jpg", "\xFF\xD8");
    dir.WriteBytes("data/mail_photo/PC02101000.jpg", "\xFF\xD8");
    // The picture path is written with backslashes and expected with forward slashes.
    Profile("090503PC01",
            "PC01\r\nprof\\illustration\\illustration03.jpg\r\npbkdf2-sha256$1000$ab$cd\r\n<たろう>\r\nA&\"B\"\r\n");
    Profile("101010PC02", "PC02\r\nmail_photo/PC02101000.jpg\r\nひみつ\r\nはなこ\r\n\r\n");
    // Counts traced: 101010PC02 occurs in one view name and 090503PC01 in two, so PC02's row shows
    // 1 and PC01's row shows 2. The row for 101010PC02 comes first, and both passwords show as
    // eight asterisks whatever their text.
    Views({"090503PC01.dat", "090503PC01101500PC02.dat", "101010PC02.dat"});
    EXPECT_EQ(console::ProfilesContent(context),
              std::string(kHeading) + "<tr bgcolor=\"#ddffdd\"><td>1</td><td>PC02</td>" +
                  Picture("mail_photo/PC02101000.jpg") + "<td>********</td><td>はなこ</td><td></td></tr>" +
                  "<tr bgcolor=\"#ddffdd\"><td>2</td><td>PC01</td>" + Picture("prof/illustration/illustration03.jpg") +
                  "<td>********</td><td>&lt;たろう&gt;</td><td>A&amp;&quot;B&quot;</td></tr>");
}

TEST_F(ProfileReportTest, WithoutViewFilesEveryCountIsZero) {
    // With no counter folder no view is found, and nothing fails.
    std::filesystem::remove_all(dir / "data/prof_counter");
    Profile("090503PC01", "PC01\r\np.jpg\r\npw\r\nn\r\n");
    Profile("090504PC01", "PC01\r\np.jpg\r\npw\r\nn\r\n");
    const std::string content = console::ProfilesContent(context);
    // Neither row may show 1, although both records name the computer PC01.
    EXPECT_EQ(content.find("<td>1</td>"), std::string::npos) << content;
    std::size_t rows = 0;
    for (auto at = content.find("<tr bgcolor=\"#ddffdd\"><td>0</td>"); at != std::string::npos;
         at = content.find("<tr bgcolor=\"#ddffdd\"><td>0</td>", at + 1))
        ++rows;
    EXPECT_EQ(rows, 2u);
}

// A view file counts for every profile whose id it contains: 120000PC1's count takes in the
// views of 120000PC10 and a view of another profile made at 12:00:00 by PC1.
TEST_F(ProfileReportTest, ViewCountsAreContainmentAcrossProfiles) {
    // Records of one line give no picture, password or answer cells after the computer name.
    Profile("120000PC1", "PC1\r\n");
    Profile("120000PC10", "PC10\r\n");
    Profile("130000PC02", "PC02\r\n");
    Views({"120000PC1.dat", "120000PC10.dat", "120000PC10130500PC02.dat", "130000PC02.dat", "130000PC02120000PC1.dat",
           "120000pc1.dat"});
    const std::string content = console::ProfilesContent(context);
    const std::string empty = "<td></td>";  // no picture named: none shown
    EXPECT_EQ(content, std::string(kHeading) + "<tr bgcolor=\"#ddffdd\"><td>2</td><td>PC02</td>" + empty + "</tr>" +
                           "<tr bgcolor=\"#ddffdd\"><td>2</td><td>PC10</td>" + empty + "</tr>" +
                           "<tr bgcolor=\"#ddffdd\"><td>4</td><td>PC1</td>" + empty + "</tr>");
}

TEST_F(ProfileReportTest, QuestionFileWithoutLinesGivesOneEmptyHeadingCell) {
    Write("prof/prof_quest.txt", "");
    Profile("090503PC01", "PC01\r\np.jpg\r\n");
    // An empty question file still yields one empty heading cell; the trailing "<tr " shows that
    // the first profile row follows directly.
    const std::string heading = "<tr><td>回数</td><td>コンピュータ名</td><td>画像</td><td></td></tr><tr ";
    EXPECT_EQ(console::ProfilesContent(context).substr(0, heading.size()), heading);
}

TEST_F(ProfileReportTest, MissingQuestionFileWithProfilesIsAnIoError) {
    std::filesystem::remove(dir / "data/prof/prof_quest.txt");
    Profile("090503PC01", "PC01\r\np.jpg\r\n");
    // Once a profile exists the question file is needed, so its absence throws.
    EXPECT_THROW(console::ProfilesContent(context), quilvane::IoError);
}

}  // namespace
