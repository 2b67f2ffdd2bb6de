#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/console_folders.h"
#include "console/list_reports.h"
#include "quilvane/cp932.h"
#include "temp_folder.h"

namespace {

using Lines = std::vector<std::string>;
using console::ListReport;

// Where each report finds its lines, below the data folder.
const char* FileOf(ListReport report) {
    switch (report) {
        case ListReport::Board:
            return "bbs/bbsData.dat";
        case ListReport::SentMail:
            return "mail_log/log_PC01.dat";
        case ListReport::SpamList:
            return "admin/data/spam_Mail.txt";
        default:
            return "log/log_PC01.dat";
    }
}

// The rows the report writes when its file holds these lines (UTF-8, written as code page 932
// with CR LF), as UTF-8.
std::string Rows(ListReport report, const Lines& lines) {
    fakes::TempFolder dir;
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    dir.WriteText(std::string("data/") + FileOf(report), text);
    quilvane::PageWriter page;
    console::WriteListReport(report, console::DeriveConsoleFolders(dir / "data/admin"), page);
    return quilvane::FromCp932(page.Bytes());
}

// The body's cell in the sent-mail report's row for a mail of that body.
std::string BodyCell(const std::string& body) {
    const std::string rows = Rows(ListReport::SentMail, {"PC01#c#ip#c#t#c#PC02#c#s#c#" + body});
    const std::string head = "<tr bgcolor=\"#ffeebb\"><td>1</td><td>t</td><td>PC01</td><td>PC02</td><td>s</td><td>";
    const std::string tail = "</td></tr>\r\n";
    if (rows.rfind(head, 0) != 0 || rows.size() < head.size() + tail.size() ||
        rows.compare(rows.size() - tail.size(), tail.size(), tail) != 0)
        return "not one sent-mail row: " + rows;
    return rows.substr(head.size(), rows.size() - head.size() - tail.size());
}

TEST(ActivityRowsTest, NumbersEveryLineAndShowsIpComputerTimeAction) {
    const Lines lines = {"PC01,192.168.0.11,2014/03/25 9:05:07,掲示板,<b>&detail", "PC<2>,10.0.0.\"2\",t,a&b",
                         "only,three,commas,"};
    EXPECT_EQ(Rows(ListReport::Activity, lines),
              "<tr bgcolor=\"#ccffff\"><td>1</td><td>192.168.0.11</td><td>PC01</td><td>2014/03/25 9:05:07</td>"
              "<td>掲示板</td></tr>\r\n"
              // four fields without a fourth comma: the action is empty, the tail stays unshown
              "<tr bgcolor=\"#ccffff\"><td>2</td><td>10.0.0.&quot;2&quot;</td><td>PC&lt;2&gt;</td><td>t</td>"
              "<td></td></tr>\r\n"
              "<tr bgcolor=\"#ccffff\"><td>3</td><td>three</td><td>only</td><td>commas</td><td></td></tr>\r\n");
}

TEST(ActivityRowsTest, NoLinesNoRows) { EXPECT_EQ(Rows(ListReport::Activity, {}), ""); }

TEST(FortuneRowsTest, FourKindsPutTheDetailInItsColumnAndCountShownRows) {
    const Lines lines = {"PC01,ip1,t1,掲示板,x",     "PC01,ip1,t2,星座占い,3月25日",
                         "PC02,ip2,t3,相性占い,A,B", "PC02,ip2,t4,電話番号占い,090-<1>",
                         "PC03,ip3,t5,three,commas", "PC03,ip3,t6,姓名占い,山田,太郎"};
    EXPECT_EQ(Rows(ListReport::FortuneFour, lines),
              "<tr bgcolor=\"#ccffff\"><td>1</td><td>ip1</td><td>PC01</td><td>t2</td>"
              "<td></td><td>3月25日</td><td></td><td></td></tr>\r\n"
              "<tr bgcolor=\"#ccffff\"><td>2</td><td>ip2</td><td>PC02</td><td>t4</td>"
              "<td></td><td></td><td></td><td>090-&lt;1&gt;</td></tr>\r\n"
              "<tr bgcolor=\"#ccffff\"><td>3</td><td>ip3</td><td>PC03</td><td>t6</td>"
              "<td>山田,太郎</td><td></td><td></td><td></td></tr>\r\n");
}

TEST(FortuneRowsTest, FiveKindsAddTheCompatibilityColumn) {
    const Lines lines = {"PC01,ip,t,メルアド占い,a@b", "PC02,ip,t,相性占い,A,B", "PC03,ip,t,相性占い "};
    EXPECT_EQ(Rows(ListReport::FortuneFive, lines),
              "<tr bgcolor=\"#ffddee\"><td>1</td><td>ip</td><td>PC01</td><td>t</td>"
              "<td></td><td></td><td>a@b</td><td></td><td></td></tr>\r\n"
              "<tr bgcolor=\"#ffddee\"><td>2</td><td>ip</td><td>PC02</td><td>t</td>"
              "<td></td><td></td><td></td><td></td><td>A,B</td></tr>\r\n");
}

// With only three commas the kind stands in the unseparated tail, not in the action field.
TEST(FortuneRowsTest, AKindAfterOnlyThreeCommasIsNoEntry) {
    const Lines lines = {"PC01,ip,t,姓名占い", "PC01,ip,t,相性占い", "PC01,ip,t,電話番号占い,"};
    for (const auto kinds : {ListReport::FortuneFour, ListReport::FortuneFive}) {
        const std::string rows = Rows(kinds, lines);
        EXPECT_EQ(rows.find("<tr"), rows.rfind("<tr")) << rows;
        EXPECT_NE(rows.find("<td>1</td>"), std::string::npos) << rows;
        EXPECT_EQ(rows.find("占い"), std::string::npos) << rows;
    }
}

TEST(BoardRowsTest, ShowsNameAndWholeMessageAsText) {
    const Lines lines = {"PC01#c#ip#c#2014/03/25 9:05:07#c#<i>名前</i>#c#a#c#b & <script>x</script>"};
    EXPECT_EQ(Rows(ListReport::Board, lines),
              "<tr bgcolor=\"#ddffdd\"><td>1</td><td>ip</td><td>PC01</td><td>2014/03/25 9:05:07</td>"
              "<td>&lt;i&gt;名前&lt;/i&gt;</td><td>a#c#b &amp; &lt;script&gt;x&lt;/script&gt;</td></tr>\r\n");
}

struct BodyCase {
    const char* body;
    const char* cell;
};

TEST(SentMailBodyCellTest, PhotoLineBreaksAndEscaping) {
    const BodyCase cases[] = {
        {"hello", "hello"},
        {"abc{Photo}PC01120000.jpg", "<img src=\"../../mail_photo/PC01120000.jpg\" border=\"0\" align=\"middle\">abc"},
        {"abc{Photo}", "<img src=\"../../mail_photo/\" border=\"0\" align=\"middle\">abc"},
        {"a{Photo}x\"><b>.jpg",
         "<img src=\"../../mail_photo/x&quot;&gt;&lt;b&gt;.jpg\" border=\"0\" align=\"middle\">a"},
        {"1行目{BR}2行目 <br>", "1行目<br>2行目 &lt;br&gt;"},
        // "ボ" is 0x83 0x7B: its second byte is no "{" of a token
        {"ボPhoto}.jpg ボBR}", "ボPhoto}.jpg ボBR}"},
        {"見て{BR}ね{Photo}PC0190507.jpg",
         "<img src=\"../../mail_photo/PC0190507.jpg\" border=\"0\" align=\"middle\">見て<br>ね"},
        // "ソ" ends in the byte of "\": a plain name all the same
        {"a{Photo}ソ.jpg", "<img src=\"../../mail_photo/ソ.jpg\" border=\"0\" align=\"middle\">a"},
        // No plain file name: no picture, the message alone.
        {"a{Photo}../../x", "a"},
        {"a{Photo}..", "a"},
        {"a{Photo}%2e%2e", "a"},
        {"a{Photo}C:\\x.jpg", "a"},
        {"a{Photo}sub/x.jpg", "a"},
    };
    for (const BodyCase& c : cases) EXPECT_EQ(BodyCell(c.body), c.cell) << c.body;
}

TEST(SentMailRowsTest, ShowsTimeSenderRecipientSubjectBodyWithoutSenderIp) {
    const Lines lines = {"PC01#c#192.168.0.11#c#2014/03/25 9:05:07#c#PC02#c#件名 & <x>#c#本文#c#続き{Photo}p.jpg"};
    EXPECT_EQ(Rows(ListReport::SentMail, lines),
              "<tr bgcolor=\"#ffeebb\"><td>1</td><td>2014/03/25 9:05:07</td><td>PC01</td><td>PC02</td>"
              "<td>件名 &amp; &lt;x&gt;</td>"
              "<td><img src=\"../../mail_photo/p.jpg\" border=\"0\" align=\"middle\">本文#c#続き</td></tr>\r\n");
}

TEST(SpamListRowsTest, NumbersKeptLinesAndLeavesTheConsolesOwnTextAsItIs) {
    const Lines lines = {"当選#c#おめでとう#c#<a href=\"x\">こちら</a>#c#です", "請求#c#未払い"};
    EXPECT_EQ(Rows(ListReport::SpamList, lines),
              "<tr><td>1</td><td>当選</td><td>おめでとう</td><td><a href=\"x\">こちら</a>#c#です</td></tr>\r\n"
              "<tr><td>2</td><td>請求</td><td></td><td>未払い</td></tr>\r\n");
}

}  // namespace

namespace {

// A year of records: the first 10,001 rows that the report shows, numbered as always, then
// one row that says how many more there are and how to empty the records.
TEST(ListRowsTest, APageShowsTheFirst10001RowsAndCountsTheRest) {
    Lines lines;
    for (int i = 1; i <= 10003; ++i) lines.push_back("PC01,ip,t,掲示板," + std::to_string(i));
    const std::string rows = Rows(ListReport::Activity, lines);
    EXPECT_NE(rows.find("<tr bgcolor=\"#ccffff\"><td>10001</td><td>ip</td>"), std::string::npos);
    EXPECT_EQ(rows.find("<td>10002</td>"), std::string::npos);
    const std::string closing =
        "</td></tr>\r\n<tr><td colspan=\"5\">ほかに2件あります（表示は最初の10001件までです）。"
        "「履歴の消去」で記録を空にできます。</td></tr>\r\n";
    EXPECT_EQ(rows.substr(rows.size() - closing.size()), closing);
}

TEST(ListRowsTest, ExactlyAFullPageHasNoClosingRow) {
    const Lines lines(10001, "PC01#c#ip#c#t#c#n#c#m");
    const std::string rows = Rows(ListReport::Board, lines);
    EXPECT_EQ(rows.find("ほかに"), std::string::npos);
    EXPECT_NE(rows.rfind("<td>10001</td>"), std::string::npos);
}

// The fortune reports bound the rows that pass their filter: skipped lines are neither shown
// nor counted, and the closing row spans all nine columns.
TEST(ListRowsTest, FortuneReportsCountOnlyTheirEntriesBeyondThePage) {
    Lines lines;
    for (int i = 0; i < 10001; ++i) lines.push_back("PC01,ip,t,相性占い,A");
    for (int i = 0; i < 5; ++i) lines.push_back("PC01,ip,t,掲示板,");
    lines.push_back(",starts with a comma,t,相性占い,A");
    for (int i = 0; i < 3; ++i) lines.push_back("PC02,ip,t,姓名占い,B");
    const std::string five = Rows(ListReport::FortuneFive, lines);
    const std::string tail =
        "<tr><td colspan=\"9\">ほかに3件あります（表示は最初の10001件までです）。"
        "「履歴の消去」で記録を空にできます。</td></tr>\r\n";
    EXPECT_EQ(five.substr(five.size() - tail.size()), tail);
    EXPECT_EQ(five.find("PC02"), std::string::npos);
    // The four-kind report shows the name fortunes: compatibility entries are not its rows.
    const std::string four = Rows(ListReport::FortuneFour, lines);
    EXPECT_EQ(four.find("ほかに"), std::string::npos);
    EXPECT_NE(four.find("<tr bgcolor=\"#ccffff\"><td>3</td><td>ip</td><td>PC02</td>"), std::string::npos);
}

}  // namespace
