/*
 * Checks console::AgeAnswersContent, which counts はい and いいえ answers to the adult site across
 * every machine's log and draws one bar row for each. Widths are the count's share of 80 and the
 * percentages its share of 100, both rounded half to even. The larger answer's label sits inside
 * its bar in black, the smaller's in the next cell in white, and a tie counts as no being larger.
 * The no-click message and the exact-yes rule are pinned too.
 */
#include <string>

#include "report_fixture.h"

namespace {

using console_test::ReportTest;

class AgeAnswerReportTest : public ReportTest {
protected:
    // Logs `yes` answers "はい" and `no` answers "いいえ" of the adult site over two machines.
    void LogAnswers(int yes, int no) {
        // PC01's log starts with an empty line, which is not counted. PC02's log stays empty when
        // no is zero.
        std::string pc1 = "\r\n", pc2;
        for (int i = 0; i < yes; ++i) pc1 += "PC01,10.0.0.1,2014/03/25 9:05:07,アダルトサイト,はい\r\n";
        for (int i = 0; i < no; ++i) pc2 += "PC02,10.0.0.2,2014/03/25 9:06:00,アダルトサイト,いいえ\r\n";
        Write("log/log_PC01.dat", pc1);
        Write("log/log_PC02.dat", pc2);
    }
};

// The yes row's opening, up to where its bar width is filled in.
const std::string kYesHead =
    "<table border=\"0\" width=\"100%\" height=\"70\"><tr><td width=\"20%\" ><h1>１８歳以上<br>はい</h1></td>"
    "<td width=\"";
const std::string kNoHead =
    "<table border=\"0\" width=\"100%\" height=\"70\"><tr><td width=\"20%\" ><h1><br>いいえ</h1></td><td width=\"";

TEST_F(AgeAnswerReportTest, MoreNoThanYesDrawsTheNoBarAsTheLargerWithSharesRoundedHalfToEven) {
    LogAnswers(3, 5);
    // W(3) = 30, P(3) = 37.5 -> 38; W(5) = 50, P(5) = 62.5 -> 62.
    EXPECT_EQ(console::AgeAnswersContent(context),
              "<h1>　8回クリックされました</h1><br><br>" + kYesHead +
                  "30%\" bgcolor=\"#ffccdd\"></td><td><h1><font color=\"#ffffff\">3回（38%）</font><h1></td>"
                  "</tr></table><br>" +
                  kNoHead +
                  "50%\" bgcolor=\"#ccffff\"><br><h1><font color=\"#000000\">5回（62%）</font><h1></td>"
                  "</td><td></tr></table>");
}

TEST_F(AgeAnswerReportTest, MoreYesThanNoDrawsTheYesBarAsTheLarger) {
    LogAnswers(2, 1);
    // W(2) = 53.3 -> 53, P(2) = 66.7 -> 67; W(1) = 26.7 -> 27, P(1) = 33.3 -> 33.
    EXPECT_EQ(console::AgeAnswersContent(context),
              "<h1>　3回クリックされました</h1><br><br>" + kYesHead +
                  "53%\" bgcolor=\"#ffccdd\"><h1><font color=\"#000000\">2回（67%）</font><h1></td>"
                  "<td></td></tr></table><br>" +
                  kNoHead +
                  "27%\" bgcolor=\"#ccffff\"></td><td><br><h1><font color=\"#ffffff\">1回（33%）</font><h1></td>"
                  "</tr></table>");
}

// For 1 and 1, both widths are 1/2 × 80 = 40 and both shares are 50%. The yes label is still white
// outside its bar, and the no label is black inside.
TEST_F(AgeAnswerReportTest, ATieDrawsTheNoBarAsTheLarger) {
    LogAnswers(1, 1);
    const std::string content = console::AgeAnswersContent(context);
    EXPECT_NE(content.find(kYesHead + "40%\" bgcolor=\"#ffccdd\"></td><td><h1><font color=\"#ffffff\">1回（50%）"),
              std::string::npos)
        << content;
    EXPECT_NE(content.find(kNoHead + "40%\" bgcolor=\"#ccffff\"><br><h1><font color=\"#000000\">1回（50%）"),
              std::string::npos)
        << content;
}

// Shares and widths are exact: a half goes to the even neighbour, and the two shares add up to
// 100 whenever they are halves (23 of 40 is 57.5 exactly, which floating point sees as 57.4999).
TEST_F(AgeAnswerReportTest, HalvesGoToTheEvenNeighbour) {
    // In each case the two shares add to 100. For example, 23 of 40 and 17 of 40 give 57.5 and
    // 42.5, which round to 58 and 42.
    const struct {
        int yes, no;
        const char *yesWidth, *yesShare, *noWidth, *noShare;
    } cases[] = {
        {5, 27, "12%", "5回（16%）", "68%", "27回（84%）"},      // W 12.5, 67.5
        {23, 17, "46%", "23回（58%）", "34%", "17回（42%）"},    // P 57.5, 42.5
        {109, 91, "44%", "109回（54%）", "36%", "91回（46%）"},  // P 54.5, 45.5
        {3, 5, "30%", "3回（38%）", "50%", "5回（62%）"},        // P 37.5, 62.5
        {1, 7, "10%", "1回（12%）", "70%", "7回（88%）"},        // P 12.5, 87.5
    };
    for (const auto& c : cases) {
        // Each call rewrites both log files, so every case counts only its own answers.
        LogAnswers(c.yes, c.no);
        const std::string content = console::AgeAnswersContent(context);
        EXPECT_NE(content.find(kYesHead + c.yesWidth + "\""), std::string::npos) << c.yes << content;
        EXPECT_NE(content.find(c.yesShare), std::string::npos) << c.yes << content;
        EXPECT_NE(content.find(kNoHead + c.noWidth + "\""), std::string::npos) << c.yes << content;
        EXPECT_NE(content.find(c.noShare), std::string::npos) << c.yes << content;
    }
}

TEST_F(AgeAnswerReportTest, OnlyOtherActionsMeansNobodyClicked) {
    Write("log/log_PC01.dat",
          "PC01,10.0.0.1,2014/03/25 9:05:07,姓名占い,はい\r\nPC01,10.0.0.1,t,出会い系サイト,はい\r\n"
          "PC01,10.0.0.1,t,アダルトサイトX,はい\r\n");
    // Other actions, even with はい, and a name that only starts with the site's name are not
    // clicks.
    EXPECT_EQ(console::AgeAnswersContent(context), "<h1>　だれもクリックしていません</h1><br><br>");
    // With no log folder at all, the same message is produced.
    std::filesystem::remove_all(dir / "data/log");
    EXPECT_EQ(console::AgeAnswersContent(context), "<h1>　だれもクリックしていません</h1><br><br>");
}

TEST_F(AgeAnswerReportTest, OnlyTheExactYesCountsAsYes) {
    // A trailing blank, a comma inside the detail and an empty detail are all no.
    Write("log/log_PC01.dat",
          "PC01,ip,t,アダルトサイト,はい \r\nPC01,ip,t,アダルトサイト,はい,はい\r\nPC01,ip,t,アダルトサイト,\r\n"
          "PC01,ip,t,アダルトサイト,はい\r\n");
    const std::string content = console::AgeAnswersContent(context);
    // All four lines are clicks, but only the last is yes: 1 of 4 is 25% and 3 of 4 is 75%.
    EXPECT_NE(content.find("<h1>　4回クリックされました</h1>"), std::string::npos) << content;
    EXPECT_NE(content.find("1回（25%）"), std::string::npos) << content;
    EXPECT_NE(content.find("3回（75%）"), std::string::npos) << content;
}

}  // namespace
