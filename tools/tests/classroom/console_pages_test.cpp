// Checks of the console's own pages in the assembled classroom (admin/data): what the page
// generator fills and what the teacher clicks.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "quilvane/cp932.h"

namespace fs = std::filesystem;

namespace {

const fs::path kPageDir = fs::path(DEMO_CLASSROOM_DIR) / "admin" / "data";
const std::string kMarker = "<!--quilvaneLAN-->";

std::string Text(const std::string& name) {
    std::ifstream in(kPageDir / name, std::ios::binary);
    EXPECT_TRUE(in.good()) << "missing " << name;
    return quilvane::FromCp932(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
}

std::size_t Count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

TEST(ConsolePages, MainPageLinksEveryPageTheTeacherOpensAndHoldsNoMarker) {
    const std::string page = Text("admin1.html");
    EXPECT_EQ(page.find(kMarker), std::string::npos);
    // "admin82.html" is reached through the spam list's form only.
    for (const char* target : {"admin2.html", "admin3.html", "admin4.html", "admin41.html", "admin6.html",
                               "admin7.html", "admin8.html", "admin81.html", "admin83.html", "admin0.html"})
        EXPECT_EQ(Count(page, std::string("href=\"") + target + "\""), 1u) << target;
}

TEST(ConsolePages, EveryReportTemplateHoldsTheMarkerOnce) {
    for (const char* page : {"admin2.html", "admin3.html", "admin4.html", "admin41.html", "admin6.html", "admin7.html",
                             "admin8.html", "admin81.html", "admin82.html", "admin83.html"})
        EXPECT_EQ(Count(Text(page), kMarker), 1u) << page;
}

// The generated rows go into a table whose heading row names as many columns as a row has.
TEST(ConsolePages, ListReportsHaveAHeadingRowWithTheRowsCells) {
    const struct {
        const char* page;
        std::size_t cells;
    } reports[] = {{"admin2.html", 5}, {"admin4.html", 8}, {"admin41.html", 9},
                   {"admin6.html", 6}, {"admin8.html", 6}, {"admin81.html", 4}};
    for (const auto& r : reports) {
        const std::string page = Text(r.page);
        const auto marker = page.find(kMarker);
        ASSERT_NE(marker, std::string::npos) << r.page;
        const auto table = page.rfind("<table", marker);
        const auto heading = page.rfind("<tr", marker);
        ASSERT_NE(table, std::string::npos) << r.page;
        ASSERT_NE(heading, std::string::npos) << r.page;
        EXPECT_LT(table, heading) << r.page;
        EXPECT_EQ(page.find("</table>", table), page.find("</table>", marker))
            << r.page << ": marker outside the table";
        const std::string row = page.substr(heading, page.find("</tr>", heading) - heading);
        EXPECT_EQ(Count(row, "<td>"), r.cells) << r.page;
    }
}

// The age report writes the smaller group's count in white in a cell of the page's own colour:
// that colour must let white text read (a contrast of at least 4.5 to 1).
TEST(ConsolePages, TheAgeReportsPageLetsWhiteTextRead) {
    const std::string page = Text("admin3.html");
    const auto body = page.find("body {");
    ASSERT_NE(body, std::string::npos);
    const auto colour = page.find("background-color: #", body);
    ASSERT_LT(colour, page.find('}', body)) << "the page sets no background";
    const std::string hex = page.substr(colour + 19, 6);
    const auto channel = [&hex](int k) {
        const double c = std::stoi(hex.substr(2 * k, 2), nullptr, 16) / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    const double luminance = 0.2126 * channel(0) + 0.7152 * channel(1) + 0.0722 * channel(2);
    EXPECT_GE(1.05 / (luminance + 0.05), 4.5) << "#" << hex;
}

TEST(ConsolePages, SpamListFormSendsTheChosenNumberToTheSpamPage) {
    const std::string page = Text("admin81.html");
    const auto form = page.find("<form");
    ASSERT_NE(form, std::string::npos);
    EXPECT_NE(page.substr(form, page.find('>', form) - form).find("action=\"admin82.html\""), std::string::npos);
}

// The spam page is shown before the mail goes out, and also for a number that names no spam
// mail: its own text never says that a mail was sent.
TEST(ConsolePages, TheSpamPageNeverClaimsASend) {
    EXPECT_EQ(Text("admin82.html").find("送信しました"), std::string::npos);
}

// Every line is a spam mail the console lists: title, subject and body, the separator never
// first, so none is dropped and the numbers the teacher sees are the file's lines.
TEST(ConsolePages, EverySpamListLineIsAListedMail) {
    const std::string text = Text("spam_Mail.txt");
    std::size_t lines = 0, start = 0;
    while (start < text.size()) {
        const auto end = text.find("\r\n", start);
        ASSERT_NE(end, std::string::npos) << "last line without CR LF";
        const std::string line = text.substr(start, end - start);
        EXPECT_GT(line.find("#c#"), 0u) << line;
        EXPECT_NE(line.find("#c#"), std::string::npos) << line;
        EXPECT_GE(Count(line, "#c#"), 2u) << line;
        ++lines;
        start = end + 2;
    }
    EXPECT_GE(lines, 2u);
}

}  // namespace
