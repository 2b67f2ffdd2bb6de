/*
 * Checks PageContext. A template is read by a backslash-separated path under data and its markers
 * are filled; the result is written as a scratch page beside the template and shown in the
 * browser. Log appends a line to the machine's own log file.
 */
#include "handset/page_context.h"

#include <gtest/gtest.h>

#include "fake_browser.h"
#include "fake_clock.h"
#include "quilvane/errors.h"
#include "quilvane/page_markers.h"
#include "temp_folder.h"

namespace {

class PageContextTest : public ::testing::Test {
protected:
    fakes::TempFolder folder;
    handset::HandsetState state;
    handset::HandsetPaths paths{folder.path(), "PC01"};
    fakes::FakeBrowser browser;
    fakes::FakeClock clock;
    handset::ActivityLog log{paths, state, clock};
    handset::PageContext context{state, paths, browser, log, clock};
};

TEST_F(PageContextTest, TemplateLinesRunTogetherAndEveryMarkerIsFilled) {
    folder.WriteText("data/bbs/bbs.html",
                     "<html>\r\n<p><!--quilvaneName-->件あります</p>\r\n<table><!--quilvaneLAN--></table>\n"
                     "<!--quilvaneLAN--></html>");
    // The backslash path names data/bbs/bbs.html, and the scratch copy becomes tmpPC01bbs.html in
    // the same folder.
    quilvane::FilledPage page = context.StartPage("bbs\\bbs.html");
    page.Put(quilvane::kNameMarker, "3");
    page.Put(quilvane::kContentMarker, "<tr><td>行</td></tr>\r\n");
    page.Put(quilvane::kNameMarker, "given twice: the first stays");
    context.ShowScratchPage(page, handset::PageArea::Board);

    // Lines are joined with nothing between them, whether they end in CRLF or a bare LF. Each
    // occurrence of a marker is filled, so the content appears twice, and one CRLF ends the file.
    EXPECT_EQ(folder.ReadText("data/bbs/tmpPC01bbs.html"),
              "<html><p>3件あります</p><table><tr><td>行</td></tr>\r\n</table><tr><td>行</td></tr>\r\n</html>\r\n");
    EXPECT_EQ(browser.navigations, std::vector<std::string>{folder / "data/bbs/tmpPC01bbs.html"});
    EXPECT_TRUE(context.BrowserSent());
}

TEST_F(PageContextTest, MissingTemplateIsAnInputOutputError) {
    // A missing template throws before anything reaches the browser.
    EXPECT_THROW(context.StartPage("price/price.html"), quilvane::IoError);
    EXPECT_FALSE(context.BrowserSent());
}

TEST_F(PageContextTest, LogRecreatesTheMachinesOwnLogAfterAClearing) {
    folder.MakeFolder("data/log");
    state.computerName = "PC01";
    state.localIpAddress = "192.168.1.20";
    // The folder exists but the log file does not, so the first entry creates it with a leading
    // CRLF. An empty detail still leaves the trailing comma, and the text is stored as CP932.
    context.Log("掲示板", "閲覧");
    context.Log("掲示板", "");
    EXPECT_EQ(folder.ReadBytes("data/log/log_PC01.dat"),
              quilvane::ToCp932("\r\nPC01,192.168.1.20,2026/12/17 9:05:07,掲示板,閲覧\r\n"
                                "PC01,192.168.1.20,2026/12/17 9:05:07,掲示板,\r\n"));
}

}  // namespace
