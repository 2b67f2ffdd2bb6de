/*
 * Checks the photo report that console::PhotosContent builds from the files in data/mail_photo and
 * the sent-mail logs in data/mail_log. Photos fills the folder with numbered files, and Cell gives
 * the expected table cell for a name and a use count, so each test compares the whole returned
 * HTML. The cases cover row breaking at five cells and how mails are matched to photos.
 */
#include <string>

#include "report_fixture.h"

namespace {

using console_test::ReportTest;

class PhotoReportTest : public ReportTest {
protected:
    void Photos(int count) {
        // Writes P1.jpg up to P<count>.jpg; with a count of 0 nothing is written.
        for (int i = 1; i <= count; ++i) dir.WriteBytes("data/mail_photo/P" + std::to_string(i) + ".jpg", "\xFF\xD8");
    }
    static std::string Cell(const std::string& name, int uses) {
        return "<td><br><font size =\"4\">表示回数＝" + std::to_string(uses) +
               "回</font><br><img src=\"../../mail_photo/" + name + "\" border=\"0\"><td>";
    }
};

TEST_F(PhotoReportTest, NoPhotoGivesOneEmptyRow) {
    // The log names P1.jpg, yet no cell appears: cells come from the files in the folder, not from
    // the logs.
    Write("mail_log/log_PC01.dat", "PC01#c#ip#c#t#c#PC02#c#s#c#b{Photo}P1.jpg\r\n");
    EXPECT_EQ(console::PhotosContent(context), "<tr></tr>\r\n");
}

TEST_F(PhotoReportTest, FivePhotosFillARowAndLeaveAnEmptyOne) {
    // A full row of five still opens a new row, and that row stays empty.
    Photos(5);
    EXPECT_EQ(console::PhotosContent(context), "<tr>" + Cell("P1.jpg", 0) + Cell("P2.jpg", 0) + Cell("P3.jpg", 0) +
                                                   Cell("P4.jpg", 0) + Cell("P5.jpg", 0) + "</tr><tr>\r\n</tr>\r\n");
}

TEST_F(PhotoReportTest, SevenPhotosMakeARowOfFiveAndARowOfTwo) {
    Photos(7);
    EXPECT_EQ(console::PhotosContent(context), "<tr>" + Cell("P1.jpg", 0) + Cell("P2.jpg", 0) + Cell("P3.jpg", 0) +
                                                   Cell("P4.jpg", 0) + Cell("P5.jpg", 0) + "</tr><tr>\r\n" +
                                                   Cell("P6.jpg", 0) + Cell("P7.jpg", 0) + "</tr>\r\n");
}

// A mail counts for a photo when the text after its body's first photo token is exactly the
// photo's name.
TEST_F(PhotoReportTest, UseCountsTakeTheTextAfterTheFirstTokenOfTheBodyExactly) {
    Photos(2);
    // An empty file is still listed, and its name shows HTML-escaped in the cell.
    dir.WriteBytes("data/mail_photo/a&b.jpg", "");
    Write("mail_log/log_PC01.dat",
          "\r\nPC01#c#ip#c#t#c#PC02#c#件名#c#見て{Photo}P1.jpg\r\n"
          "PC01#c#ip#c#t#c#All#c#s#c#{Photo}P1.jpg\r\n"
          "PC01#c#ip#c#t#c#PC02#c#s#c#{Photo}P1.jpg.bak\r\n"  // more text after the name
          "PC01#c#ip#c#t#c#PC02#c#s#c#{Photo}P1.jpg{Photo}P2.jpg\r\n"
          "PC01#c#ip#c#t#c#PC02#c#{Photo}P2.jpg#c#本文\r\n"  // a token in the subject
          "PC01#c#ip#c#t#c#PC02#c#s#c#{Photo}p2.jpg\r\n"     // another letter case
          "PC01#c#ip#c#t#c#PC02#c#s#c#x#c#{Photo}a&b.jpg\r\n");
    Write("mail_log/log_PC02.dat", "PC02#c#ip#c#t#c#PC01#c#Re#c#{Photo}P2.jpg\r\n");
    Write("mail_log/other.dat", "PC03#c#ip#c#t#c#PC01#c#s#c#{Photo}P2.jpg\r\n");  // not a sent-mail log
    // Traced: P1.jpg counts the first two mails; a&b.jpg counts one, since the body is the whole
    // rest after the fifth separator; P2.jpg counts only the mail in log_PC02.dat.
    EXPECT_EQ(console::PhotosContent(context),
              "<tr>" + Cell("a&amp;b.jpg", 1) + Cell("P1.jpg", 2) + Cell("P2.jpg", 1) + "</tr>\r\n");
}

}  // namespace
