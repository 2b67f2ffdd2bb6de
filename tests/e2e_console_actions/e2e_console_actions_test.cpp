// The console acting on the classroom while real handsets run in it: clearing the history
// through the clear-history button and its confirmation box, and sending a spam mail that a
// handset receives at its next poll.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "e2e_support.h"
#include "quilvane/identity.h"

namespace {

constexpr int kStartUpMs = 30000;
constexpr int kStepMs = 20000;
// A handset polls its mailbox every 25 seconds.
constexpr int kPollMs = 40000;

// The console window's buttons, in window coordinates (their centres).
const std::string kClearHistoryButton = "612 351";
const std::string kBackToMenuButton = "608 613";

// An admin page template that goes on to another admin page once shown.
void GoOn(const e2e::Classroom& room, const std::string& page, const std::string& next) {
    room.AddScript("admin/data/" + page, "setTimeout(function(){location.href='" + next + "';}, 700);");
}

class ConsoleActions : public ::testing::Test {
protected:
    ConsoleActions() : mainPage_(room.ReadText("admin/data/admin1.html")) {}

    std::string Scratch() const { return room.ReadText("admin/data/tmp" + quilvane::ComputerName() + ".html"); }
    bool WaitForPage(const std::string& text, std::string& page, int timeoutMs = 20000) const {
        return e2e::WaitFor(
            [&] {
                page = Scratch();
                return page.find(text) != std::string::npos && page.find("</html>") != std::string::npos;
            },
            timeoutMs, 20);
    }
    // The main page as delivered, going on to `next`.
    void MainPageGoesTo(const std::string& next) {
        room.WriteText("admin/data/admin1.html", mainPage_);
        GoOn(room, "admin1.html", next);
    }
    static void Click(const std::string& window, const std::string& place) {
        e2e::Run("xdotool mousemove --window " + window + " " + place + " click 1");
    }
    static std::string WindowOf(e2e::Program& program) {
        std::string window;
        e2e::WaitFor([&] { return !(window = program.Window()).empty(); }, 20000);
        return window;
    }

    e2e::Classroom room;
    std::string mainPage_;
};

// A handset posts on the board, answers the adult site and opens the fee page; another
// machine's profile and photo lie in the folder. The teacher clears everything through the
// button and its box; the handset goes on and re-creates its mailbox at its next poll, and
// the reports show empty tables.
TEST_F(ConsoleActions, ClearingEmptiesWhatRealHandsetsWroteAndTheyGoOn) {
    room.AddScript(
        "bbs/bbs.html",
        "function posted(){ return document.querySelector('table.posts').textContent.indexOf('PC01より') >= 0; }"
        "setTimeout(function(){"
        "if (location.href.indexOf('tmpPC01bbs.html') >= 0) {"
        " if (!posted()) { var f = document.forms[0]; f.elements[0].value = '一郎';"
        " f.elements[1].value = 'こんにちは、PC01より'; f.submit(); }"
        " else location.href = '../risk/adult.html'; }}, 300);");
    room.AddScript("index.html", "setTimeout(function(){location.href='bbs/bbs.html';}, 300);");
    room.AddScript("risk/adult.html", "setTimeout(function(){ document.links[0].click(); }, 300);");
    room.AddScript("risk/adult21.html", "setTimeout(function(){ location.href = '../price/price.html'; }, 300);");
    room.SetStartPage(
        "<script type=\"text/javascript\">setTimeout(function(){location.href='../../index.html';}, 300);"
        "</script>");
    room.WriteText("prof_edit/090503PC09.dat", "PC09\nprof/illustration/illustration03.jpg\npw\nくま\n");
    room.WriteText("prof_html/090503PC09.html", "<html></html>\n");
    room.WriteText("prof_counter/090503PC09.dat", "\n");
    room.WriteText("mail_photo/PC09110000.jpg", "jpeg\n");
    room.WriteText("mail_log/log_PC09.dat", "\nPC09#c#ip#c#t#c#PC01#c#写真#c#{Photo}PC09110000.jpg\n");

    e2e::Handset handset(room, "PC01");
    ASSERT_TRUE(e2e::WaitFor([&] { return room.Exists("price/tmpPC01price.html"); }, kStartUpMs + 4 * kStepMs))
        << room.ReadText("log/log_PC01.dat");
    ASSERT_NE(room.ReadText("bbs/bbsData.dat").find("PC01より"), std::string::npos);
    ASSERT_NE(room.ReadText("log/log_PC01.dat").find(",アダルトサイト,はい"), std::string::npos);
    const std::vector<std::string> written = {"log/log_PC01.dat",          "mail_box/log_PC01.dat",
                                              "mail_log/log_PC01.dat",     "bbs/tmpPC01bbs.html",
                                              "price/tmpPC01price.html",   "prof_edit/090503PC09.dat",
                                              "prof_html/090503PC09.html", "prof_counter/090503PC09.dat",
                                              "mail_photo/PC09110000.jpg", "mail_log/log_PC09.dat"};
    for (const std::string& file : written) ASSERT_TRUE(room.Exists(file)) << file;

    // The main page opens the clearing page, which shows the clear-history button.
    MainPageGoesTo("admin0.html");
    e2e::Console console(room);
    std::string page;
    ASSERT_TRUE(WaitForPage("管理者用メインメニュー", page));
    const std::string window = WindowOf(console);
    ASSERT_FALSE(window.empty());
    std::this_thread::sleep_for(std::chrono::milliseconds(2500));
    Click(window, kClearHistoryButton);
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    EXPECT_TRUE(room.Exists("log/log_PC01.dat")) << "cleared before the box was answered";
    e2e::Run("xdotool key Return");  // Yes, the box's default

    ASSERT_TRUE(e2e::WaitFor([&] { return room.ReadBytes("bbs/bbsData.dat") == "\r\n"; }, 10000))
        << room.ReadText("bbs/bbsData.dat");
    ASSERT_TRUE(e2e::WaitFor([&] { return !room.Exists("prof_counter/090503PC09.dat"); }, 5000));
    for (const std::string& file : written) {
        if (file != "mail_box/log_PC01.dat") {  // the handset's poll may have re-created it already
            EXPECT_FALSE(room.Exists(file)) << file;
        }
    }
    for (const char* kept : {"bbs/bbs.html", "price/price.html", "risk/adult.html", "prof/prof_quest.txt", "index.html",
                             "admin/data/spam_Mail.txt"})
        EXPECT_TRUE(room.Exists(kept)) << kept;

    // Back to the main page, which now walks through the reports: all empty.
    MainPageGoesTo("admin2.html");
    GoOn(room, "admin2.html", "admin3.html");
    GoOn(room, "admin3.html", "admin6.html");
    GoOn(room, "admin6.html", "admin7.html");
    GoOn(room, "admin7.html", "admin8.html");
    GoOn(room, "admin8.html", "admin83.html");
    Click(window, kBackToMenuButton);
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    e2e::Run("xdotool key Return");
    const struct {
        const char* heading;
        const char* content;  // what the report shows in place of its rows
        const char* noRow;
    } reports[] = {
        {"<h2>操作ログ</h2>", "<td>操作</td></tr></table>", "<tr bgcolor=\"#ccffff\">"},
        {"<h2>アダルトサイトの年齢確認</h2>", "<h1>　だれもクリックしていません</h1>", "<table border=\"0\""},
        {"<h2>掲示板</h2>", "<td>書き込み</td></tr></table>", "<tr bgcolor=\"#ddffdd\">"},
        {"<h2>プロフ</h2>", "<table class=\"report\"></table>", "<td>回数</td>"},
        {"<h2>送信メール</h2>", "<td>本文</td></tr></table>", "<tr bgcolor=\"#ffeebb\">"},
        {"<h2>メール写真</h2>", "<table class=\"report\"><tr></tr>\r\n</table>", "表示回数"},
    };
    for (const auto& report : reports) {
        ASSERT_TRUE(WaitForPage(report.heading, page)) << report.heading << " never shown; last page:\n" << page;
        EXPECT_NE(page.find(report.content), std::string::npos) << page;
        EXPECT_EQ(page.find(report.noRow), std::string::npos) << page;
    }

    // The handset goes on: its poll re-creates its mailbox.
    EXPECT_TRUE(e2e::WaitFor([&] { return room.Exists("mail_box/log_PC01.dat"); }, kPollMs));
    EXPECT_TRUE(handset.Running());
    EXPECT_TRUE(console.Running());
}

// The teacher picks spam mail 2 on the spam list and sends it: the page shows it, every
// mailbox gets it from "spam_Mail", and the running handset takes it at its next poll.
TEST_F(ConsoleActions, SpamMailReachesARunningHandsetAtItsNextPoll) {
    e2e::Handset handset(room, "PC01");
    ASSERT_TRUE(e2e::WaitFor([&] { return room.Exists("mail_box/log_PC01.dat"); }, kStartUpMs));
    room.WriteText("mail_box/log_PC09.dat", "\n");  // a machine that is off keeps its mail

    MainPageGoesTo("admin81.html");
    room.AddScript("admin/data/admin81.html",
                   "setTimeout(function(){ var f = document.forms[0]; f.elements[0].value = '2'; f.submit(); }, 700);");
    e2e::Console console(room);
    std::string page;
    ASSERT_TRUE(WaitForPage("<h2>送信する迷惑メール</h2>", page, 30000)) << page;
    EXPECT_NE(page.find("<tr><td>2</td><td>料金未納</td><td>【重要】未納料金のお支払いについて</td><td>"),
              std::string::npos)
        << page;
    EXPECT_EQ(page.find("<tr><td>1</td>"), std::string::npos) << page;

    const std::string spam =
        "#c#PC09#c#【重要】未納料金のお支払いについて#c#有料サイトの利用料金が未納です。本日中にご連絡がない場合は"
        "法的手続きに入ります。\r\n";
    ASSERT_TRUE(
        e2e::WaitFor([&] { return room.ReadText("mail_box/log_PC09.dat").find(spam) != std::string::npos; }, 5000))
        << room.ReadText("mail_box/log_PC09.dat");
    const std::string kept = room.ReadText("mail_box/log_PC09.dat");
    EXPECT_EQ(kept.rfind("\r\nspam_Mail#c#", 0), 0u) << kept;
    EXPECT_EQ(kept.find("spam_Mail#c#", 1), kept.rfind("spam_Mail#c#")) << "sent once: " << kept;

    ASSERT_TRUE(e2e::WaitFor(
        [&] { return room.ReadText("log/log_PC01.dat").find(",メール受信,") != std::string::npos; }, kPollMs))
        << room.ReadText("mail_box/log_PC01.dat");
    EXPECT_EQ(room.ReadBytes("mail_box/log_PC01.dat"), "\r\n");
    EXPECT_TRUE(handset.Running());
    EXPECT_TRUE(console.Running());
}

}  // namespace
