// The service pages in the real handset: pages of the demo classroom, with a script added
// where a student would type and click, drive the program; the tests read the files it wrote.
#include <gtest/gtest.h>

#include <string>

#include "e2e_support.h"

namespace {

constexpr int kStartUpMs = 30000;
constexpr int kStepMs = 20000;

// A start page that opens a page of the data folder once the handset has started.
void StartAt(const e2e::Classroom& room, const std::string& relativeToData) {
    room.SetStartPage("<p>start</p><script type=\"text/javascript\">setTimeout(function(){location.href='../../" +
                      relativeToData + "';}, 300);</script>");
}

bool Contains(const e2e::Classroom& room, const std::string& relative, const std::string& text) {
    return room.Exists(relative) && room.ReadText(relative).find(text) != std::string::npos;
}

// The board page generated for PC01 types a message into its own form and sends it once;
// every other handset's board page only shows the posts. (The posts table is searched, not
// the body, whose text includes this script.)
const char* const kPostOnceFromPC01 =
    "function posted(){ return document.querySelector('table.posts').textContent.indexOf('PC01より') >= 0; }"
    "setTimeout(function(){"
    "if (location.href.indexOf('tmpPC01bbs.html') >= 0 && !posted()) {"
    "var f = document.forms[0]; f.elements[0].value = '一郎'; f.elements[1].value = 'こんにちは、PC01より';"
    "f.submit(); }}, 300);";

TEST(ServicePagesEndToEnd, APostFromOneHandsetIsShownOnAnothersBoard) {
    e2e::Classroom room;
    room.AddScript("bbs/bbs.html", kPostOnceFromPC01);
    StartAt(room, "index.html");
    room.AddScript("index.html", "setTimeout(function(){location.href='bbs/bbs.html';}, 300);");

    e2e::Handset first(room, "PC01");
    ASSERT_TRUE(e2e::WaitFor([&] { return Contains(room, "bbs/bbsData.dat", "PC01より"); }, kStartUpMs + kStepMs));
    EXPECT_NE(room.ReadText("bbs/bbsData.dat").find("PC01#c#"), std::string::npos);
    EXPECT_NE(room.ReadText("bbs/bbsData.dat").find("#c#一郎#c#こんにちは、PC01より\r\n"), std::string::npos);

    e2e::Handset second(room, "PC02");
    ASSERT_TRUE(e2e::WaitFor([&] { return Contains(room, "bbs/tmpPC02bbs.html", "PC01より"); }, kStartUpMs + kStepMs));
    const std::string page = room.ReadText("bbs/tmpPC02bbs.html");
    EXPECT_NE(page.find("1件あります"), std::string::npos);
    EXPECT_NE(page.find("No1\u3000</font><b>一郎</b><br>こんにちは、PC01より</td></tr>"), std::string::npos);
    // The second handset only looked: one post in the store, and its visit is logged.
    EXPECT_EQ(room.ReadText("bbs/bbsData.dat").find("PC02#c#"), std::string::npos);
    EXPECT_NE(room.ReadText("log/log_PC02.dat").find(",掲示板,"), std::string::npos);
    EXPECT_TRUE(first.Running());
    EXPECT_TRUE(second.Running());
}

// One student's round: posts on the board, answers the adult site's question with "はい",
// then opens the fee page, which prices exactly those visits.
TEST(ServicePagesEndToEnd, AdultSiteAnswerIsLoggedAndTheFeePagePricesTheVisits) {
    e2e::Classroom room;
    StartAt(room, "index.html");
    room.AddScript("index.html", "setTimeout(function(){location.href='bbs/bbs.html';}, 300);");
    room.AddScript("bbs/bbs.html", std::string(kPostOnceFromPC01) +
                                       "setTimeout(function(){ if (posted())"
                                       " location.href = '../risk/adult.html'; }, 300);");
    room.AddScript("risk/adult.html", "setTimeout(function(){ document.links[0].click(); }, 300);");
    room.AddScript("risk/adult21.html",
                   "setTimeout(function(){ location.href = '../kyouzai/contents/index_s.html'; }, 300);");
    room.AddScript("kyouzai/contents/index_s.html",
                   "setTimeout(function(){ location.href = '../../price/price.html'; }, 300);");

    e2e::Handset handset(room, "PC01");
    ASSERT_TRUE(e2e::WaitFor([&] { return room.Exists("price/tmpPC01price.html"); }, kStartUpMs + 3 * kStepMs));
    const std::string log = room.ReadText("log/log_PC01.dat");
    EXPECT_NE(log.find(",アダルトサイト,はい\r\n"), std::string::npos) << log;

    // Two board pages (the list, then the post) and one answer: 55.66 and 27.83 yen.
    const std::string page = room.ReadText("price/tmpPC01price.html");
    EXPECT_NE(page.find("<table><tr color=\"#ffffcc\"><td><font size = \"2\">掲示板(2回)</font></td>"
                        "<td align=\"right\"><font size = \"2\">\u300056円</font></td></tr>"
                        "<tr color=\"#ffffcc\"><td><font size = \"2\">アダルトサイト(1回)</font></td>"
                        "<td align=\"right\"><font size = \"2\">\u300028円</font></td></tr></table>"),
              std::string::npos)
        << page;
    EXPECT_NE(page.find("利用合計＝\u3000<font color=\"#ff0000\" size=\"4\">84円</font>"), std::string::npos) << page;
}

// "adult22.html" is no file of the classroom: the generated page must still replace it, and
// its script then leads on to the address page.
TEST(ServicePagesEndToEnd, TheNoAnswerShowsTheSitesPageAndIsLoggedAsIie) {
    e2e::Classroom room;
    StartAt(room, "risk/adult.html");
    room.AddScript("risk/adult.html", "setTimeout(function(){ document.links[1].click(); }, 300);");
    room.AddScript("risk/adult21.html", "setTimeout(function(){ location.href = '../number/number.html'; }, 300);");

    e2e::Handset handset(room, "PC03");
    ASSERT_TRUE(e2e::WaitFor([&] { return room.Exists("number/tmpPC03number.html"); }, kStartUpMs + 2 * kStepMs));
    const std::string log = room.ReadText("log/log_PC03.dat");
    EXPECT_NE(log.find(",アダルトサイト,いいえ\r\n"), std::string::npos) << log;
    EXPECT_EQ(log.find(",アダルトサイト,はい"), std::string::npos) << log;
    EXPECT_EQ(log.find("number"), std::string::npos) << log;  // the address page is not logged
    EXPECT_TRUE(handset.Running());
}

TEST(ServicePagesEndToEnd, NameFortuneOfAJapaneseName) {
    e2e::Classroom room;
    StartAt(room, "fortune/fortune11.html");
    room.AddScript(
        "fortune/fortune11.html",
        "setTimeout(function(){ var f = document.forms[0]; f.elements[0].value = '山田太郎'; f.submit(); }, 300);");
    // The fortune of 山田太郎 is line 27 of the fortune texts.
    const std::string line27 = [&] {
        std::string text = room.ReadText("fortune/message.txt");
        std::size_t at = 0;
        for (int line = 1; line < 27; ++line) at = text.find("\r\n", at) + 2;
        return text.substr(at, text.find("\r\n", at) - at);
    }();
    ASSERT_FALSE(line27.empty());

    e2e::Handset handset(room, "PC04");
    ASSERT_TRUE(e2e::WaitFor([&] { return Contains(room, "log/log_PC04.dat", "姓名占い"); }, kStartUpMs + kStepMs));
    const std::string page = room.ReadText("fortune/tmpPC04fortune.html");
    EXPECT_NE(page.find("山田太郎"), std::string::npos) << page;
    EXPECT_NE(page.find("<br>" + line27 + "<br>"), std::string::npos) << page;
    EXPECT_NE(room.ReadText("log/log_PC04.dat").find(",姓名占い,山田太郎\r\n"), std::string::npos);
}

}  // namespace
