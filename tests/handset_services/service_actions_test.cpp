/*
 * Checks the service pages as a started handset serves them. Each request runs its page's action,
 * sends the browser once to that area's scratch page and appends at most one log line. Request
 * starts a navigation and CompleteLast finishes it. The last test shows why that order matters: a
 * generated page opened before completion does not run the action again.
 */
#include "services/service_actions.h"

#include <gtest/gtest.h>

#include "handset_fixture.h"

namespace {

// The service pages as the program serves them.
class ServedHandset : public ::testing::Test {
protected:
    void SetUp() override {
        PrepareDataFolder(folder);
        folder.WriteText("data/risk/adult21.html", MarkedTemplate("adult"));
        folder.WriteText("data/bbs/bbs.html", MarkedTemplate("bbs"));
        folder.WriteText("data/price/price.html", MarkedTemplate("price"));
        handset.Start();
    }

    fakes::TempFolder folder;
    ServiceHandset handset{folder.path(), "PC01", "10.0.0.1"};
};

TEST_F(ServedHandset, AdultSiteAnswerFollowsTheRequestedPage) {
    handset.Open("risk/adult22.html");
    handset.Open("risk/adult21.html");
    const std::vector<std::string> records = handset.LogRecords();
    ASSERT_EQ(records.size(), 2u);
    // The answer follows the page name, 22 giving いいえ and 21 giving はい, not the order of visits.
    EXPECT_NE(records[0].find(",アダルトサイト,いいえ"), std::string::npos);
    EXPECT_NE(records[1].find(",アダルトサイト,はい"), std::string::npos);
}

TEST_F(ServedHandset, EachServicePageRunsItsOwnAction) {
    for (const char* page : {"fortune12", "fortune22", "fortune32", "fortune42", "fortune52"})
        folder.WriteText(std::string("data/fortune/") + page + ".html", MarkedTemplate(page));
    folder.WriteText("data/fortune/message.txt", "運勢\r\n");
    folder.WriteText("data/risk/meet21.html", MarkedTemplate("meet"));
    folder.WriteText("data/number/number.html", MarkedTemplate("number"));
    struct Case {
        const char* url;
        handset::PageArea area;
        const char* record;  // the tail after the date-time; nullptr: nothing logged
    };
    const Case cases[] = {
        {"fortune/fortune12.html", handset::PageArea::Fortune, "姓名占い,3"},
        {"fortune/fortune22.html", handset::PageArea::Fortune, "星座占い,03月05日"},
        {"fortune/fortune32.html", handset::PageArea::Fortune, "メルアド占い,3"},
        {"fortune/fortune42.html", handset::PageArea::Fortune, "電話番号占い,3"},
        {"fortune/fortune52.html", handset::PageArea::Fortune, "相性占い,3、5"},
        {"bbs/bbs.html", handset::PageArea::Board, "掲示板,"},
        {"risk/adult21.html", handset::PageArea::Risk, "アダルトサイト,はい"},
        {"risk/meet21.html", handset::PageArea::Risk, "出会い系サイト,登録した"},
        {"price/price.html", handset::PageArea::Fee, nullptr},
        {"number/number.html", handset::PageArea::Address, nullptr},
    };
    // One fill serves every page. The fortunes take 3 and 5 as their inputs, so the star sign logs
    // 03月05日 and compatibility logs both numbers joined by 、.
    handset.Fill({"3", "5", "送信"});
    for (const Case& c : cases) {
        const std::size_t recordsBefore = handset.LogRecords().size();
        const std::size_t sentBefore = handset.browser.navigations.size();
        handset.Request(c.url);
        ASSERT_EQ(handset.browser.navigations.size(), sentBefore + 1) << c.url;
        EXPECT_EQ(handset.browser.navigations.back(), handset.ScratchPage(c.area)) << c.url;
        const std::vector<std::string> records = handset.LogRecords();
        // A null record marks the fee and address pages, which must leave the log unchanged.
        if (c.record) {
            ASSERT_EQ(records.size(), recordsBefore + 1) << c.url;
            EXPECT_EQ(records.back(), std::string("PC01,10.0.0.1,2026/12/17 9:05:07,") + c.record) << c.url;
        } else {
            EXPECT_EQ(records.size(), recordsBefore) << c.url;
        }
        // Completing each navigation before the next request makes every page here run its own
        // action.
        handset.CompleteLast();
    }
}

TEST_F(ServedHandset, BoardAndFeePagesAreNotServedAgainWhenTheirOwnPageOpens) {
    handset.Request("bbs/bbs.html");
    handset.Request("bbs/tmpPC01bbs.html");  // the generated page's own navigation, flag still set
    handset.CompleteLast();
    handset.Request("price/price.html");
    handset.Request("price/tmpPC01price.html");
    handset.CompleteLast();
    // Only the two service pages navigate; the generated pages, requested before completion, do
    // not.
    EXPECT_EQ(handset.browser.navigations.size(), 2u);
    // The fee statement counts the board visit made just before it.
    EXPECT_NE(folder.ReadText("data/price/tmpPC01price.html").find("掲示板(1回)"), std::string::npos);
    EXPECT_EQ(handset.LogRecords().size(), 1u);  // the board visit; the statement is not logged
}

}  // namespace
