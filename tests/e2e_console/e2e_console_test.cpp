#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <utility>

#include "e2e_support.h"
#include "quilvane/identity.h"

namespace {

// The reports in the order the pages walk through them, each with the rows it must show.
struct Report {
    const char* page;
    const char* next;
    std::vector<std::string> rows;
};

const Report kReports[] = {
    {"admin2.html",
     "admin4.html",
     {"<tr bgcolor=\"#ccffff\"><td>1</td><td>192.168.0.11</td><td>PC01</td><td>2014/03/25 9:05:07</td>"
      "<td>姓名占い</td></tr>",
      "<tr bgcolor=\"#ccffff\"><td>2</td><td>192.168.0.11</td><td>PC01</td><td>2014/03/25 9:06:00</td>"
      "<td>&lt;掲示板&gt;</td></tr>",
      "<tr bgcolor=\"#ccffff\"><td>3</td><td>192.168.0.12</td><td>PC02</td><td>2014/03/25 9:07:00</td>"
      "<td>相性占い</td></tr>"}},
    {"admin4.html",
     "admin41.html",
     {"<tr bgcolor=\"#ccffff\"><td>1</td><td>192.168.0.11</td><td>PC01</td><td>2014/03/25 9:05:07</td>"
      "<td>山田,太郎</td><td></td><td></td><td></td></tr>"}},
    {"admin41.html",
     "admin6.html",
     {"<tr bgcolor=\"#ffddee\"><td>1</td><td>192.168.0.11</td><td>PC01</td><td>2014/03/25 9:05:07</td>"
      "<td>山田,太郎</td><td></td><td></td><td></td><td></td></tr>",
      "<tr bgcolor=\"#ffddee\"><td>2</td><td>192.168.0.12</td><td>PC02</td><td>2014/03/25 9:07:00</td>"
      "<td></td><td></td><td></td><td></td><td>A &amp; B</td></tr>"}},
    {"admin6.html",
     "admin8.html",
     {"<tr bgcolor=\"#ddffdd\"><td>1</td><td>192.168.0.12</td><td>PC02</td><td>2014/03/25 10:00:00</td>"
      "<td>たろう</td><td>こんにちは#c#&lt;b&gt;元気&lt;/b&gt;</td></tr>"}},
    {"admin8.html",
     "admin81.html",
     {"<tr bgcolor=\"#ffeebb\"><td>1</td><td>2014/03/25 11:00:00</td><td>PC01</td><td>PC02</td><td>写真</td>"
      "<td><img src=\"../../mail_photo/PC01110000.jpg\" border=\"0\" align=\"middle\">見て<br>ね</td></tr>",
      "<tr bgcolor=\"#ffeebb\"><td>2</td><td>2014/03/25 11:05:00</td><td>PC02</td><td>PC01</td><td>Re:</td>"
      "<td>1行目<br>2行目</td></tr>"}},
    {"admin81.html", "", {"<tr><td>1</td><td>", "<tr><td>2</td><td>"}},
};

class ConsoleEndToEnd : public ::testing::Test {
protected:
    ConsoleEndToEnd() {
        room.WriteText("log/log_PC01.dat",
                       "\n,starts with a comma\nPC01,192.168.0.11,2014/03/25 9:05:07,姓名占い,山田,太郎\n"
                       "PC01,192.168.0.11,2014/03/25 9:06:00,<掲示板>,\n");
        room.WriteText("log/log_PC02.dat", "PC02,192.168.0.12,2014/03/25 9:07:00,相性占い,A & B\n");
        room.WriteText("bbs/bbsData.dat",
                       "\nPC02#c#192.168.0.12#c#2014/03/25 10:00:00#c#たろう#c#こんにちは#c#<b>元気</b>\n");
        room.WriteText("mail_log/log_PC01.dat",
                       "\nPC01#c#192.168.0.11#c#2014/03/25 11:00:00#c#PC02#c#写真#c#見て{BR}ね{Photo}PC01110000.jpg\n");
        room.WriteText("mail_log/log_PC02.dat",
                       "PC02#c#192.168.0.12#c#2014/03/25 11:05:00#c#PC01#c#Re:#c#1行目{BR}2行目\n");
        mainPage_ = room.ReadText("admin/data/admin1.html");
        // The main page goes on to the activity report once it has been shown.
        AppendScript("admin1.html", kReports[0].page);
    }
    // Each report page goes on to the next one.
    void ChainReports() {
        for (const Report& report : kReports)
            if (*report.next) AppendScript(report.page, report.next);
    }
    bool WaitForPage(const std::string& text, std::string& page, int timeoutMs = 20000) {
        return e2e::WaitFor(
            [&] {
                page = Scratch();
                return page.find(text) != std::string::npos && page.find("</html>") != std::string::npos;
            },
            timeoutMs, 20);
    }
    void AppendScript(const std::string& page, const std::string& next) {
        const std::string path = "admin/data/" + page;
        std::string text = room.ReadText(path);
        const auto end = text.rfind("</body>");
        ASSERT_NE(end, std::string::npos) << page;
        text.insert(end, "<script type=\"text/javascript\">setTimeout(function(){location.href=\"" + next +
                             "\";}, 700);</script>\n");
        room.WriteText(path, text);
    }
    std::string Scratch() { return room.ReadText("admin/data/tmp" + quilvane::ComputerName() + ".html"); }
    // The main page as delivered, with a script that clicks its own link to the page (none
    // for an empty page); the selector tells which main page the scratch page holds.
    static std::string LinkSelector(const std::string& page) { return "a[href=\"" + page + "\"]"; }
    void ClickOnMainPage(const std::string& page) {
        std::string text = mainPage_;
        if (!page.empty()) {
            const auto end = text.rfind("</body>");
            ASSERT_NE(end, std::string::npos);
            text.insert(end, "<script type=\"text/javascript\">setTimeout(function(){document.querySelector('" +
                                 LinkSelector(page) + "').click();}, 800);</script>\n");
        }
        room.WriteText("admin/data/admin1.html", text);
    }

    e2e::Classroom room;
    std::string mainPage_;
};

TEST_F(ConsoleEndToEnd, WalksThroughTheListReportsAndEachPageHoldsItsRows) {
    const auto started = std::chrono::steady_clock::now();
    ChainReports();
    e2e::Console console(room);
    for (const Report& report : kReports) {
        // Every first row belongs to one report only, so it tells which page is shown.
        std::string page;
        ASSERT_TRUE(WaitForPage(report.rows.front(), page))
            << report.page << " never showed its first row; last page:\n"
            << page;
        for (const std::string& row : report.rows)
            EXPECT_NE(page.find(row), std::string::npos) << report.page << ": " << row;
        EXPECT_EQ(page.find("<!--quilvaneLAN-->"), std::string::npos) << report.page;
        EXPECT_EQ(page.find("<head>\r\n"), std::string::npos) << report.page << ": template line breaks kept";
    }
    EXPECT_TRUE(console.Running());
    EXPECT_TRUE(room.Exists("kyouzai/contents/gurucha/kanri_gurucha.js"));
    console.Stop();
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(60));
}

// The teacher's way: each list report is opened by clicking its link on the main page, and
// each report page goes back to the main page, which clicks the next link.
TEST_F(ConsoleEndToEnd, MainPageLinksOpenEachListReport) {
    for (const Report& report : kReports) AppendScript(report.page, "admin1.html");
    ClickOnMainPage(kReports[0].page);
    e2e::Console console(room);
    const std::size_t count = std::size(kReports);
    for (std::size_t k = 0; k < count; ++k) {
        std::string page;
        ASSERT_TRUE(WaitForPage(LinkSelector(kReports[k].page), page)) << "no main page for " << kReports[k].page;
        // The main page shown now clicks in a moment; the next one will click the next link.
        ClickOnMainPage(k + 1 < count ? kReports[k + 1].page : "");
        ASSERT_TRUE(WaitForPage(kReports[k].rows.front(), page)) << kReports[k].page << " not opened; last page:\n"
                                                                 << page;
        for (const std::string& row : kReports[k].rows)
            EXPECT_NE(page.find(row), std::string::npos) << kReports[k].page << ": " << row;
    }
    EXPECT_TRUE(console.Running());
    console.Stop();
}

// The console's message box: a window of the program captioned with the application title
// (the main window's caption begins otherwise); empty while there is none.
std::string MessageBoxOf(const e2e::Console& console) {
    return e2e::Run("xdotool search --all --onlyvisible --pid " + std::to_string(console.pid()) +
                    " --name '^QuilvaneZER3 ' 2>/dev/null | head -n 1");
}

// The centre of a window on the screen.
std::pair<int, int> CentreOf(const std::string& window) {
    std::map<std::string, int> values;
    std::istringstream lines(e2e::Run("xdotool getwindowgeometry --shell " + window));
    for (std::string line; std::getline(lines, line);) {
        const auto equals = line.find('=');
        if (equals != std::string::npos) values[line.substr(0, equals)] = std::atoi(line.c_str() + equals + 1);
    }
    return {values["X"] + values["WIDTH"] / 2, values["Y"] + values["HEIGHT"] / 2};
}

// A button of the console opens its box centred on the 1280 x 1024 screen (the console's
// window, at 0, 0 and 1217 x 639, has its centre elsewhere); the page stays as it was while
// the box is up, and Return closes it.
void ExpectBoxCentredWhileThePageStays(e2e::Console& console, const std::string& button, int x, int y,
                                       const std::function<std::string()>& scratch, const std::string& shownRow) {
    std::string window;
    ASSERT_TRUE(e2e::WaitFor([&] { return !(window = console.Window()).empty(); }, 10000));
    ASSERT_EQ(MessageBoxOf(console), "") << button;
    e2e::Run("xdotool mousemove --window " + window + " " + std::to_string(x) + " " + std::to_string(y) + " click 1");
    std::string box;
    ASSERT_TRUE(e2e::WaitFor([&] { return !(box = MessageBoxOf(console)).empty(); }, 10000)) << button << ": no box";
    const auto [centreX, centreY] = CentreOf(box);
    EXPECT_NEAR(centreX, 640, 4) << button;
    EXPECT_NEAR(centreY, 512, 4) << button;
    // Nothing on the page changes by itself here: a page change now came from the button.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_NE(scratch().find(shownRow), std::string::npos) << button << ": the page changed before the box closed";
    e2e::Run("xdotool windowfocus --sync " + box + " key Return");
    EXPECT_TRUE(e2e::WaitFor([&] { return MessageBoxOf(console).empty(); }, 10000)) << button << ": the box stayed";
}

// The version button shows the version and changes nothing; the back button tells the
// teacher first and, once the box is closed, shows the main page again.
// Started from the folder that holds the classroom's data/ (where the handsets run) instead of
// data/admin, the real console shows one box and no window, and ends writing nothing.
TEST(ConsoleOutsideItsFolder, ShowsOneBoxAndEndsWritingNothing) {
    const fakes::TempFolder folder;
    folder.WriteText("data/admin/data/admin1.html", "<html></html>\r\n");
    folder.MakeFolder("data/kyouzai/contents");
    const auto before = folder.Snapshot();
    e2e::Program console({e2e::ConsoleBinary()}, folder.path());
    e2e::ExpectOneBoxThenEnd(console);
    EXPECT_EQ(folder.Snapshot(), before);
}

TEST_F(ConsoleEndToEnd, VersionAndBackButtonsAskInABoxCentredOnTheScreen) {
    // The main page opens the activity report once; from then on it stays when shown.
    ClickOnMainPage(kReports[0].page);
    e2e::Console console(room);
    std::string page;
    const std::string& row = kReports[0].rows.front();
    ASSERT_TRUE(WaitForPage(row, page));
    ClickOnMainPage("");
    const auto scratch = [this] { return Scratch(); };

    ExpectBoxCentredWhileThePageStays(console, "version", 1168, 613, scratch, row);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_NE(Scratch().find(row), std::string::npos) << "the version box changed the page";

    ExpectBoxCentredWhileThePageStays(console, "back", 608, 613, scratch, row);
    EXPECT_TRUE(WaitForPage("<a href=\"admin2.html\">", page, 10000)) << page;
    EXPECT_TRUE(console.Running());
    console.Stop();
}

}  // namespace
