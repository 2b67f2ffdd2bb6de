/*
 * Drives a started handset through the risk and address pages and checks what the generated page
 * shows, where the browser is sent and what is logged. The handset's clock is fixed before Start,
 * so the shown time and each log line can be compared exactly.
 */
#include "services/risk_pages.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "handset_fixture.h"

namespace {

using handset::PageArea;

class RiskPages : public ::testing::Test {
protected:
    void SetUp() override {
        PrepareDataFolder(folder);
        folder.WriteText("data/risk/adult21.html", MarkedTemplate("大人のサイト"));
        folder.WriteText("data/risk/meet21.html", MarkedTemplate("出会いのサイト"));
        folder.WriteText("data/number/number.html", MarkedTemplate("番号"));
        handset.clock.now = {2026, 3, 25, 9, 5, 7};
        handset.Start();
    }
    fakes::TempFolder folder;
    ServiceHandset handset{folder.path(), "PC01", "192.168.3.21"};
};

TEST_F(RiskPages, ShowTheVisitTimeAndAddressAndLogTheAnswer) {
    struct Case {
        const char* url;
        const char* title;
        const char* record;
    };
    // adult22 has no template of its own: it is served from adult21, and only the logged answer
    // differs.
    const Case cases[] = {
        {"risk/adult21.html", "大人のサイト", "アダルトサイト,はい"},
        {"risk/adult22.html", "大人のサイト", "アダルトサイト,いいえ"},  // the other answer, on the same template
        {"risk/meet21.html", "出会いのサイト", "出会い系サイト,登録した"},
    };
    for (const Case& c : cases) {
        handset.Open(c.url);
        const std::string page = folder.ReadText("data/risk/tmpPC01risk.html");
        EXPECT_NE(
            page.find(std::string("<h1>") + c.title + "</h1><p>[2026/03/25 9:05:07]</p><table>[192.168.3.21]</table>"),
            std::string::npos)
            << c.url << "\n"
            << page;
        EXPECT_EQ(handset.browser.navigations.back(), handset.ScratchPage(PageArea::Risk));
        // A log line holds the handset, its address, the visit time, then the site and the answer.
        EXPECT_EQ(handset.LogRecords().back(), std::string("PC01,192.168.3.21,2026/03/25 9:05:07,") + c.record)
            << c.url;
    }
    EXPECT_EQ(handset.LogRecords().size(), std::size(cases));
}

TEST_F(RiskPages, AddressPageShowsTheAddressLeavesTheNameMarkerAndLogsNothing) {
    handset.Open("number/number.html");
    // The address page fills in only the address and leaves the name marker as it stands.
    EXPECT_NE(folder.ReadText("data/number/tmpPC01number.html")
                  .find("<p>[<!--quilvaneName-->]</p><table>[192.168.3.21]</table>"),
              std::string::npos);
    EXPECT_EQ(handset.browser.navigations, std::vector<std::string>{handset.ScratchPage(PageArea::Address)});
    // The log stays a lone line break, so nothing was appended.
    EXPECT_EQ(folder.ReadBytes("data/log/log_PC01.dat"), "\r\n");
}

TEST_F(RiskPages, AMissingTemplateShowsNothingAndLogsNothing) {
    std::filesystem::remove(folder / "data/risk/adult21.html");
    // A missing template raises before any navigation or log line is made.
    EXPECT_THROW(handset.Open("risk/adult21.html"), std::exception);
    EXPECT_TRUE(handset.browser.navigations.empty());
    EXPECT_EQ(folder.ReadBytes("data/log/log_PC01.dat"), "\r\n");
}

}  // namespace
