#include "services/service_actions.h"

#include <gtest/gtest.h>

#include "handset/page_server.h"
#include "handset_fixture.h"

namespace {

class NoShell : public handset::ShellActions {
public:
    void StepBack() override {}
    void MailKeyAction() override {}
    void PrefillCompose(const std::string&, const std::string&, const std::string&) override {}
};

// The page server with the service actions, as the program wires them.
class ServedHandset : public ::testing::Test {
protected:
    void SetUp() override {
        PrepareDataFolder(folder);
        folder.WriteText("data/risk/adult21.html", MarkedTemplate("adult"));
        folder.WriteText("data/bbs/bbs.html", MarkedTemplate("bbs"));
        folder.WriteText("data/price/price.html", MarkedTemplate("price"));
        services::RegisterServiceActions(server, [this] { return servedUrl; });
    }
    void Navigate(const std::string& relative) {
        servedUrl = handset.FileUrl(handset.paths.dataDir + relative);
        server.BeforeNavigate(servedUrl);
    }
    void Complete() {
        const std::string target = handset.browser.navigations.back();
        handset.browser.location = handset.FileUrl(target);
        server.NavigateComplete(handset.FileUrl(target));
    }

    fakes::TempFolder folder;
    TestHandset handset{folder, "PC01", "10.0.0.1"};
    NoShell shell;
    handset::PageServer server{handset.ctx, shell};
    std::string servedUrl;
};

TEST_F(ServedHandset, AdultSiteAnswerFollowsTheRequestedPage) {
    Navigate("risk/adult22.html");
    Complete();
    Navigate("risk/adult21.html");
    Complete();
    const std::vector<std::string> records = handset.LogRecords(folder);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_NE(records[0].find(",アダルトサイト,いいえ"), std::string::npos);
    EXPECT_NE(records[1].find(",アダルトサイト,はい"), std::string::npos);
}

TEST_F(ServedHandset, BoardAndFeePagesAreNotServedAgainWhenTheirOwnPageOpens) {
    Navigate("bbs/bbs.html");
    Navigate("bbs/tmpPC01bbs.html");  // the generated page's own navigation, flag still set
    Complete();
    Navigate("price/price.html");
    Navigate("price/tmpPC01price.html");
    Complete();
    EXPECT_EQ(handset.browser.navigations.size(), 2u);
    EXPECT_NE(folder.ReadText("data/price/tmpPC01price.html").find("掲示板(1回)"), std::string::npos);
    EXPECT_EQ(handset.LogRecords(folder).size(), 1u);  // the board visit; the statement is not logged
}

}  // namespace
