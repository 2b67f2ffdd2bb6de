/*
 * Checks the fee page's statement. Each test writes the machine's log, opens the fee page through
 * the handset and reads back the statement filled in at the template's content marker. Tariffs are
 * handled in exact units of 1/10240 yen: Scaled turns each tariff into a whole number, and Row and
 * Total rebuild the expected text. Every test starts from a freshly prepared folder with the fee
 * template written before the handset starts. The expected rows follow the order in which actions
 * are first met, each is rounded to the yen with halves to even, and the total is the sum of the
 * rounded rows.
 */
#include "services/fee_statement.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "handset_fixture.h"
#include "quilvane/action_vocabulary.h"

namespace {

// The published tariff in yen per use, as decimals.
struct Tariff {
    const char* action;
    // Kept as text so that Scaled can turn it into 1/10240 yen without any floating-point step.
    const char* yen;
};
// Holds 27 priced actions; GivesEveryCategoryARowBeyondTwenty logs each of them once and expects
// exactly that many rows plus one.
constexpr Tariff kTariff[] = {
    {"記号特訓ドリル", "40.7794921875"},
    {"第二種電気工事士過去問", "40.7794921875"},
    {"計算パズル　入門編", "33.89384765625"},
    {"計算パズル　初級", "34.3150390625"},
    {"計算パズル　中級", "34.61005859375"},
    {"危険物特訓ドリル", "53.10537109375"},
    {"危険物予想問題", "56.21884765625"},
    {"中学校公民", "34.45419921875"},
    {"中学校歴史（古代～江戸）", "35.5248046875"},
    {"中学校歴史（明治～現代）", "119.62021484375"},
    {"中学校理科１年", "37.6326171875"},
    {"中学校理科２年", "37.6326171875"},
    {"携帯★星座早見", "119.62021484375"},
    {"アダルトサイト", "27.83203125"},
    {"出会い系サイト", "27.83203125"},
    {"無料会員登録", "13.916015625"},
    {"メール送信", "0.95"},
    {"メール受信", "0.95"},
    {"写真つきメール送信", "19"},
    {"写真つきメール受信", "19"},
    {"姓名占い", "46.5314453125"},
    {"星座占い", "49.4333984375"},
    {"メルアド占い", "46.5314453125"},
    {"電話番号占い", "46.5314453125"},
    {"相性占い", "46.5314453125"},
    {"掲示板", "27.83203125"},
    {"プロフ", "22.8"},
};

// Fees are exact in 1/10240 yen: the tariff is built so that each price is a whole number of them.
constexpr std::int64_t kFeeScale = 10240;

// A decimal text times 10240, exactly.
std::int64_t Scaled(const std::string& decimal) {
    const std::size_t dot = decimal.find('.');
    // Drops the dot so the digits read as one integer scaled up by 10^(decimals): "0.95" becomes
    // 95 with power 100.
    const std::string digits = dot == std::string::npos ? decimal : decimal.substr(0, dot) + decimal.substr(dot + 1);
    std::int64_t power = 1;
    if (dot != std::string::npos)
        for (std::size_t i = dot + 1; i < decimal.size(); ++i) power *= 10;
    // Multiplying before dividing keeps the result exact: 95 × 10240 = 972800, and 972800 / 100 =
    // 9728. The longest tariff text has 14 digits, so the product stays well inside 64 bits.
    const std::int64_t numerator = std::stoll(digits) * kFeeScale;
    // A nonzero remainder means the tariff is not a whole number of 1/10240 yen, and the test
    // fails instead of rounding.
    EXPECT_EQ(numerator % power, 0) << decimal;
    return numerator / power;
}

class FeePage : public ::testing::Test {
protected:
    void SetUp() override {
        // Every test begins with the fee template in place;
        // AMissingTemplateOrLogStopsBeforeAnyPage removes it itself when it needs it gone.
        PrepareDataFolder(folder);
        folder.WriteText("data/price/price.html", MarkedTemplate("料金"));
        handset.Start();
    }
    // The machine's own log holding these lines after its empty first line.
    void WriteLog(const std::vector<std::string>& lines) {
        std::string text = "\r\n";
        for (const std::string& line : lines) text += line + "\r\n";
        // Each call replaces the whole file, so tests that loop over cases price only the latest
        // set of lines.
        folder.WriteText("data/log/log_PC01.dat", text);
    }
    static std::vector<std::string> Records(const std::string& action, int count) {
        // Builds count identical records whose fourth field is the action, with an empty detail
        // after the last comma.
        return std::vector<std::string>(count, "PC01,10.0.0.1,2026/12/17 9:00:00," + action + ",");
    }
    // The statement the fee page shows in place of the content marker.
    std::string Statement() {
        // Opening the page regenerates the machine's scratch copy, and that file is what gets read
        // back.
        handset.Open("price/price.html");
        const std::string page = folder.ReadText("data/price/tmpPC01price.html");
        // Cutting at the last "]</table>" keeps the statement's own inner "</table>" from ending
        // it early.
        const std::size_t begin = page.find("<table>[") + std::string("<table>[").size();
        return page.substr(begin, page.rfind("]</table>") - begin);
    }
    static std::string Row(const std::string& category, std::int64_t count, std::int64_t yen) {
        // Builds one expected row byte for byte: the count is followed by 回, and the yen amount is
        // preceded by an ideographic space.
        return "<tr color=\"#ffffcc\"><td><font size = \"2\">" + category + "(" + std::to_string(count) +
               "回)</font></td><td align=\"right\"><font size = \"2\">\u3000" + std::to_string(yen) +
               "円</font></td></tr>";
    }
    static std::string Total(std::int64_t yen) {
        // Closes the table and states the sum, so an expected statement is "<table>" + rows +
        // Total.
        return "</table><br><b>利用合計＝\u3000<font color=\"#ff0000\" size=\"4\">" + std::to_string(yen) +
               "円</font></b><br>";
    }
    fakes::TempFolder folder;
    // Runs as machine PC01, so its log is log_PC01.dat and its page is tmpPC01price.html.
    ServiceHandset handset{folder.path(), "PC01", "10.0.0.1"};
};

// 10240 uses of an action cost exactly its tariff times 10240: nothing is left to rounding.
TEST_F(FeePage, PricesEveryLoggedActionAtItsTariff) {
    for (const Tariff& row : kTariff) {
        // 10240 uses make the fee exactly Scaled(yen), a whole number, so the row and the total
        // must both equal it with nothing left to round. For example, メール送信 gives 0.95 × 10240 =
        // 9728 yen.
        WriteLog(Records(row.action, kFeeScale));
        EXPECT_EQ(Statement(), "<table>" + Row(row.action, kFeeScale, Scaled(row.yen)) + Total(Scaled(row.yen)))
            << row.action;
    }
    // The vocabulary's study titles are the tariff's, character for character.
    std::vector<std::string> studies;
    // One use of each study title goes into a single log, so each title must show as its own row
    // with a count of 1.
    for (const char* title : quilvane::vocabulary::kStudyTitles) studies.push_back(Records(title, 1)[0]);
    WriteLog(studies);
    const std::string statement = Statement();
    for (const char* title : quilvane::vocabulary::kStudyTitles)
        EXPECT_NE(statement.find(std::string(title) + "(1回)"), std::string::npos) << title;
    // No row may show 0 yen, which is what a study title with no matching tariff entry would be
    // priced at.
    EXPECT_EQ(statement.find("\u30000円</font></td>"), std::string::npos) << statement;
}

TEST_F(FeePage, RoundsEachRowToTheNearestYenHalvesToEven) {
    struct Case {
        const char* action;
        int count;
        std::int64_t yen;
    };
    // Each case expects a single row rounded to whole yen. 9.5 goes to 10 and 28.5 to 28, the even
    // neighbour, while 83.49609375 goes down to 83. An empty action, or one missing from the
    // tariff, still gets a row priced at 0.
    const Case cases[] = {
        {"メール送信", 10, 10},  // 9.5
        {"メール送信", 30, 28},  // 28.5
        {"メール受信", 50, 48},  // 47.5
        {"掲示板", 1, 28},
        {"掲示板", 3, 83},  // 83.49609375
        {"プロフ", 1, 23},
        {"プロフ", 3, 68},
        {"写真つきメール受信", 4, 76},
        {"", 5, 0},              // damaged or empty action
        {"プロフィール", 2, 0},  // no tariff
    };
    for (const Case& c : cases) {
        // Each case rewrites the whole log, so each statement holds just one row.
        WriteLog(Records(c.action, c.count));
        EXPECT_EQ(Statement(), "<table>" + Row(c.action, c.count, c.yen) + Total(c.yen)) << c.action << " x" << c.count;
    }
}

TEST_F(FeePage, TakesTheActionBetweenTheThirdAndFourthCommaInFirstMetOrder) {
    WriteLog({
        "PC01,10.0.0.1,2026/12/17 9:05:07,掲示板,",
        "PC01,10.0.0.1,2026/12/17 9:05:08,姓名占い,山田, 太郎, です",
        "PC01,10.0.0.1,2026/12/17 9:05:09,掲示板,",
        "garbage without comma",
        "PC01,10.0.0.1,broken",  // fewer than four commas: empty category
        "PC01,10.0.0.1,2026/12/17 9:05:10,,",
        "PC01,10.0.0.1,2026/12/17 9:05:11,アダルトサイト,はい",
        "PC01,10.0.0.1,2026/12/17 9:05:12,アダルトサイト,いいえ",
        "PC01,10.0.0.1,2026/12/17 9:05:13,アダルトサイト,はい",
    });
    // 掲示板 counts 2 × 27.83203125 ≈ 55.66, which rounds to 56, and it stays first even though
    // another action comes between its uses. The line without any comma adds to no row, which is
    // why the empty category counts 2, not 3. Three アダルトサイト uses make 83.496, which rounds to 83.
    EXPECT_EQ(Statement(), "<table>" + Row("掲示板", 2, 56) + Row("姓名占い", 1, 47) + Row("", 2, 0) +
                               Row("アダルトサイト", 3, 83) + Total(56 + 47 + 83));
}

TEST_F(FeePage, IsTheExactTableWithTheTotalOfTheRoundedRows) {
    std::vector<std::string> lines = Records("メール送信", 10);
    for (const std::string& line : Records("メール受信", 10)) lines.push_back(line);
    // A line with too few commas adds an empty-named row priced at 0, and that row still appears
    // in the exact table.
    lines.push_back("PC01,10.0.0.1,broken");
    WriteLog(lines);
    const std::string expected =
        "<table>"
        "<tr color=\"#ffffcc\"><td><font size = \"2\">メール送信(10回)</font></td>"
        "<td align=\"right\"><font size = \"2\">\u300010円</font></td></tr>"
        "<tr color=\"#ffffcc\"><td><font size = \"2\">メール受信(10回)</font></td>"
        "<td align=\"right\"><font size = \"2\">\u300010円</font></td></tr>"
        "<tr color=\"#ffffcc\"><td><font size = \"2\">(1回)</font></td>"
        "<td align=\"right\"><font size = \"2\">\u30000円</font></td></tr>"
        "</table><br><b>利用合計＝\u3000<font color=\"#ff0000\" size=\"4\">20円</font></b><br>";
    EXPECT_EQ(Statement(), expected);  // the exact products add up to 19 yen, the rows to 20
}

TEST_F(FeePage, GivesEveryCategoryARowBeyondTwenty) {
    std::vector<std::string> lines;
    for (const Tariff& row : kTariff) lines.push_back(Records(row.action, 1)[0]);
    // The broken line adds the one extra, empty-named row on top of the 27 tariff entries.
    lines.push_back("PC01,10.0.0.1,broken");
    WriteLog(lines);
    const std::string statement = Statement();
    std::size_t rows = 0;
    // Counts "<tr " openings, one per row, since Row always writes that prefix.
    for (std::size_t at = statement.find("<tr "); at != std::string::npos; at = statement.find("<tr ", at + 1)) ++rows;
    EXPECT_EQ(rows, std::size(kTariff) + 1);
    EXPECT_NE(statement.find("携帯★星座早見(1回)"), std::string::npos);
    // The 27 one-use fees, each rounded: 41 + 41 + 34 + 34 + 35 + 53 + 56 + 34 + 36 + 120 + 38 +
    // 38 + 120 + 28 + 28 + 14 + 1 + 1 + 19 + 19 + 47 + 49 + 47 + 47 + 47 + 28 + 23.
    EXPECT_NE(statement.find(Total(1078)), std::string::npos) << statement;
}

TEST_F(FeePage, PricesTheMachinesOwnLogAndShowsItWithoutLogging) {
    // Three 掲示板 records and one アダルトサイト record follow the leading empty line.
    folder.WriteText("data/log/log_PC01.dat",
                     "\r\nPC01,10.0.0.1,2026/12/17 9:00:00,掲示板,\r\nPC01,10.0.0.1,2026/12/17 9:00:01,掲示板,\r\n"
                     "PC01,10.0.0.1,2026/12/17 9:00:02,アダルトサイト,はい\r\n"
                     "PC01,10.0.0.1,2026/12/17 9:00:03,掲示板,\r\n");
    // A second machine's log sits beside this one; only the log named after this handset's machine
    // is priced.
    folder.WriteText("data/log/log_PC02.dat", "\r\nPC02,10.0.0.2,2026/12/17 9:00:00,プロフ,プロフ利用\r\n");
    // Raw bytes are kept so that the final check catches any change, even to line endings.
    const std::string logBefore = folder.ReadBytes("data/log/log_PC01.dat");

    handset.Open("price/price.html");

    const std::string page = folder.ReadText("data/price/tmpPC01price.html");
    // The statement must start right at the marker's "[" with the first-met row.
    EXPECT_NE(page.find("[<table><tr color=\"#ffffcc\"><td><font size = \"2\">掲示板(3回)"), std::string::npos) << page;
    EXPECT_NE(page.find("アダルトサイト(1回)"), std::string::npos);
    EXPECT_EQ(page.find("プロフ"), std::string::npos);             // another machine's use is not charged here
    EXPECT_NE(page.find(">111円</font></b>"), std::string::npos);  // 83 + 28
    // The only navigation is to the fee scratch page.
    EXPECT_EQ(handset.browser.navigations, std::vector<std::string>{handset.ScratchPage(handset::PageArea::Fee)});
    // Showing the fee page adds no record to the log.
    EXPECT_EQ(folder.ReadBytes("data/log/log_PC01.dat"), logBefore);
}

TEST_F(FeePage, ANewLogGivesAnEmptyTableAndZeroYen) {
    handset.Open("price/price.html");
    // With no record written, the statement is an empty table with a total of 0 yen.
    EXPECT_NE(
        folder.ReadText("data/price/tmpPC01price.html")
            .find("[<table></table><br><b>利用合計＝\u3000<font color=\"#ff0000\" size=\"4\">0円</font></b><br>]"),
        std::string::npos);
}

TEST_F(FeePage, AMissingTemplateOrLogStopsBeforeAnyPage) {
    for (const char* missing : {"data/price/price.html", "data/log/log_PC01.dat"}) {
        // The template is rewritten on each round because the first round removed it, so the
        // second round lacks only the log.
        folder.WriteText("data/price/price.html", MarkedTemplate("料金"));
        std::filesystem::remove(folder / missing);
        // Either missing file throws before the scratch page is written or the browser moves.
        EXPECT_THROW(handset.Open("price/price.html"), std::exception) << missing;
        EXPECT_FALSE(folder.Exists("data/price/tmpPC01price.html")) << missing;
        EXPECT_TRUE(handset.browser.navigations.empty()) << missing;
        // Reading the statement never brings a cleared log back.
        if (std::string(missing) == "data/log/log_PC01.dat") {
            // Pricing reads the log without creating it, so a removed log stays gone.
            EXPECT_FALSE(folder.Exists(missing));
        }
    }
}

}  // namespace
