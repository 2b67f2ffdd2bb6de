#include "services/board.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "handset_fixture.h"
#include "quilvane/errors.h"
#include "quilvane/file_bounds.h"
#include "quilvane/paths.h"

namespace {

using handset::PageArea;

class BoardPage : public ::testing::Test {
protected:
    void SetUp() override {
        PrepareDataFolder(folder);
        folder.WriteText("data/bbs/bbs.html", MarkedTemplate("掲示板"));
        handset.Start();
    }
    std::string Page(const ServiceHandset& h) const {
        return folder.ReadText("data/bbs/tmp" + h.Paths().computerName + "bbs.html");
    }
    // A visit from the students' menu: the board only lists.
    static void ListFromMenu(ServiceHandset& h) {
        h.Open("index.html");
        h.Open("bbs/bbs.html");
    }
    // A visit that shows the handset its board form: from now on that form may post.
    static void ShowBoardForm(ServiceHandset& h) { h.Open("bbs/bbs.html"); }
    // Submits the handset's own board page, where its last visit left the browser, with the
    // two fields.
    static void PostFromBoardPage(ServiceHandset& h, const std::string& name, const std::string& message) {
        h.Fill({name, message, "書き込む"});
        h.Open("bbs/bbs.html");
    }
    fakes::TempFolder folder;
    ServiceHandset handset{folder.path(), "PC01", "10.0.0.1"};
};

// Each stored line as the board page shows it: the first four separators end computer,
// address, date-time and name; the message is the rest, separators included.
TEST_F(BoardPage, ShowsNameAndMessageCutAtTheFirstFourSeparators) {
    struct Case {
        const char* line;
        const char* name;
        const char* message;
    };
    const Case cases[] = {
        {"PC01#c#10.0.0.1#c#2026/12/17 9:05:07#c#太郎#c#こんにちは", "太郎", "こんにちは"},
        {"PC01#c#ip#c#date#c#太郎#c#a#c#b#c#c", "太郎", "a#c#b#c#c"},  // "#c#" in the message
        {"PC01#c#ip#c#date#c#太#c#郎#c#やあ", "太", "郎#c#やあ"},      // "#c#" in the name
        {"PC01#c#ip#c#date#c#名前だけ", "名前だけ", ""},               // fields a line lacks
        {"PC01#c#ip", "", ""},
        {"PC01#c#ip#c#date#c##c#", "", ""},
    };
    for (const Case& c : cases) {
        folder.WriteText("data/bbs/bbsData.dat", std::string("\r\n") + c.line + "\r\n");
        ListFromMenu(handset);
        const std::string page = Page(handset);
        EXPECT_NE(page.find("[1件あります]"), std::string::npos) << c.line;
        EXPECT_NE(page.find(std::string("No1\u3000</font><b>") + c.name + "</b><br>" + c.message + "</td></tr>\r\n"),
                  std::string::npos)
            << c.line << "\n"
            << page;
    }
}

// What the board form posts is stored as one record and shown as typed.
TEST_F(BoardPage, StoresEachPostAsOneRecordWhateverIsTyped) {
    struct Case {
        const char* name;
        const char* message;
        const char* stored;  // name and message as the record holds them
        const char* shown;   // name and message as the row shows them
    };
    const Case cases[] = {
        // Line breaks become blanks and a typed separator stays text: no second record is forged.
        {"", "a\r\nPC99#c#6.6.6.6#c#d#c#先生#c#嘘\rb\nc", "なし#c#a PC99＃c＃6.6.6.6＃c＃d＃c＃先生＃c＃嘘 b c",
         "なし</b><br>a PC99＃c＃6.6.6.6＃c＃d＃c＃先生＃c＃嘘 b c"},
        // A separator typed into the name stays in the name.
        {"先生#c#嘘#c", "m", "先生＃c＃嘘＃c#c#m", "先生＃c＃嘘＃c</b><br>m"},
        {"  ", "<b>", "  #c#<b>", "  </b><br>&lt;b&gt;"},
    };
    for (const Case& c : cases) {
        folder.WriteText("data/bbs/bbsData.dat", "\r\n");
        ListFromMenu(handset);
        PostFromBoardPage(handset, c.name, c.message);
        EXPECT_EQ(folder.ReadText("data/bbs/bbsData.dat"),
                  std::string("\r\nPC01#c#10.0.0.1#c#2026/12/17 9:05:07#c#") + c.stored + "\r\n")
            << c.message;
        const std::string page = Page(handset);
        EXPECT_NE(page.find("[1件あります]"), std::string::npos) << c.message;
        EXPECT_NE(page.find(std::string("No1\u3000</font><b>") + c.shown + "</td></tr>\r\n"), std::string::npos)
            << c.message << "\n"
            << page;
    }
}

TEST_F(BoardPage, ColoursRowsInTurnAndEscapesTypedText) {
    std::string store = "\r\n";
    for (int n = 1; n <= 6; ++n) store += "PC01#c#ip#c#date#c#<i>A&B</i>#c#\"hi\" <script>\r\n";
    folder.WriteText("data/bbs/bbsData.dat", store);
    handset.Open("bbs/bbs.html");
    const std::string page = Page(handset);
    EXPECT_NE(page.find("<tr bgcolor=\"#ffff99\"><td><font size=\"2\" color=\"#888888\">No1\u3000</font><b>"
                        "&lt;i&gt;A&amp;B&lt;/i&gt;</b><br>&quot;hi&quot; &lt;script&gt;</td></tr>\r\n"),
              std::string::npos)
        << page;
    const std::pair<int, const char*> colours[] = {
        {2, "#ffffcc"}, {3, "#ffff66"}, {4, "#ffff99"}, {5, "#ffffcc"}, {6, "#ffff66"}};
    for (const auto& [n, colour] : colours)
        EXPECT_NE(page.find(std::string("<tr bgcolor=\"") + colour + "\"><td><font size=\"2\" color=\"#888888\">No" +
                            std::to_string(n) + "\u3000"),
                  std::string::npos)
            << n;
}

TEST_F(BoardPage, FirstVisitFromTheMenuOnlyListsThenTheBoardFormPosts) {
    handset.Open("index.html");
    handset.Fill({"menu field", "another"});
    handset.Open("bbs/bbs.html");
    EXPECT_EQ(folder.ReadBytes("data/bbs/bbsData.dat"), "\r\n");
    EXPECT_NE(Page(handset).find("[0件あります]"), std::string::npos);
    EXPECT_EQ(handset.browser.navigations.back(), handset.ScratchPage(PageArea::Board));

    // That visit showed the board form: the next visit, from the board page, posts.
    handset.clock.now = {2026, 12, 17, 10, 0, 1};
    PostFromBoardPage(handset, "太郎", "こんにちは");
    EXPECT_EQ(folder.ReadText("data/bbs/bbsData.dat"),
              "\r\nPC01#c#10.0.0.1#c#2026/12/17 10:00:01#c#太郎#c#こんにちは\r\n");
    EXPECT_NE(Page(handset).find("[1件あります]"), std::string::npos);
    EXPECT_NE(Page(handset).find("No1\u3000</font><b>太郎</b><br>こんにちは</td></tr>"), std::string::npos);

    const std::vector<std::string> records = handset.LogRecords();
    ASSERT_EQ(records.size(), 2u);  // every board page is logged, with or without a post
    for (const std::string& record : records) EXPECT_EQ(record.substr(record.find(",掲示板")), ",掲示板,") << record;
}

TEST_F(BoardPage, NeverPublishesAFormOfAnotherPage) {
    ShowBoardForm(handset);
    const std::string otherPages[] = {
        quilvane::FileUrl(handset.Paths().data.Root() + "fortune/fortune41.html"),
        quilvane::FileUrl(handset.Paths().data.Root() + "bbs/bbs.html"),         // the template, not the own page
        quilvane::FileUrl(handset.Paths().data.Root() + "bbs/tmpPC02bbs.html"),  // another handset's page
        "",
    };
    for (const std::string& location : otherPages) {
        handset.browser.location = location;  // the page the browser shows when the board is asked for
        handset.Fill({"090-1234-5678", "山田花子"});
        handset.Open("bbs/bbs.html");
        EXPECT_EQ(folder.ReadBytes("data/bbs/bbsData.dat"), "\r\n") << location;
    }
    // A page without a form lists the board instead of failing.
    handset.browser.location = "";
    handset.Fill({});
    EXPECT_NO_THROW(handset.Open("bbs/bbs.html"));
}

TEST_F(BoardPage, PostsFromTheOwnPageOfAWorkFolderWhoseNameHoldsHashOrQuestionMark) {
    const std::string work = "C#組?1";
    std::filesystem::create_directories(folder / work);
    std::filesystem::copy(folder / "data", folder / (work + "/data"), std::filesystem::copy_options::recursive);
    ServiceHandset inFolder{folder / work, "PC05", "10.0.0.5"};
    inFolder.Start();
    ShowBoardForm(inFolder);
    // The browser reports the page it shows with "#" and "?" of the folder's name percent-encoded.
    ASSERT_NE(inFolder.browser.location.find("C%23"), std::string::npos) << inFolder.browser.location;
    PostFromBoardPage(inFolder, "五郎", "ここから");
    EXPECT_NE(folder.ReadText(work + "/data/bbs/bbsData.dat").find("PC05#c#10.0.0.5#c#"), std::string::npos);
    EXPECT_NE(folder.ReadText(work + "/data/bbs/bbsData.dat").find("#c#五郎#c#ここから\r\n"), std::string::npos);
}

TEST_F(BoardPage, EmptyFieldsPostNothingAndAnEmptyNameIsStoredAsNashi) {
    ShowBoardForm(handset);
    PostFromBoardPage(handset, "", "");
    EXPECT_EQ(folder.ReadBytes("data/bbs/bbsData.dat"), "\r\n");
    EXPECT_EQ(handset.LogRecords().size(), 2u);  // the two visits, and no post
    PostFromBoardPage(handset, "", "名無しです");
    EXPECT_NE(folder.ReadText("data/bbs/bbsData.dat").find("#c#なし#c#名無しです\r\n"), std::string::npos);
}

TEST_F(BoardPage, ListsNewestFirstWithRowColoursAndSkipsNonPosts) {
    folder.WriteText("data/bbs/bbsData.dat",
                     "\r\nPC01#c#ip#c#d#c#一#c#first\r\nnot a post\r\nPC02#c#ip#c#d#c#二#c#second\r\n"
                     "PC03#c#ip#c#d#c#三#c#third\r\n");
    handset.Open("bbs/bbs.html");
    const std::string page = Page(handset);
    EXPECT_NE(page.find("[3件あります]"), std::string::npos);
    const std::size_t no3 =
        page.find("<tr bgcolor=\"#ffff66\"><td><font size=\"2\" color=\"#888888\">No3\u3000</font><b>三");
    const std::size_t no2 =
        page.find("<tr bgcolor=\"#ffffcc\"><td><font size=\"2\" color=\"#888888\">No2\u3000</font><b>二");
    const std::size_t no1 =
        page.find("<tr bgcolor=\"#ffff99\"><td><font size=\"2\" color=\"#888888\">No1\u3000</font><b>一");
    ASSERT_NE(no3, std::string::npos);
    ASSERT_NE(no2, std::string::npos);
    ASSERT_NE(no1, std::string::npos);
    EXPECT_LT(no3, no2);
    EXPECT_LT(no2, no1);
}

TEST_F(BoardPage, TypedMarkupIsStoredRawAndShownAsText) {
    ShowBoardForm(handset);
    PostFromBoardPage(handset, "<b>me</b>", "<script>alert(1)</script>");
    EXPECT_NE(folder.ReadText("data/bbs/bbsData.dat").find("#c#<b>me</b>#c#<script>alert(1)</script>"),
              std::string::npos);
    const std::string page = Page(handset);
    EXPECT_EQ(page.find("<script>"), std::string::npos);
    EXPECT_NE(page.find("&lt;b&gt;me&lt;/b&gt;</b><br>&lt;script&gt;alert(1)&lt;/script&gt;"), std::string::npos);
}

TEST_F(BoardPage, TwoHandsetsOnOneFolderSeeEachOthersPosts) {
    ServiceHandset other{folder.path(), "PC02", "10.0.0.2"};
    other.Start();
    ShowBoardForm(handset);
    ShowBoardForm(other);
    PostFromBoardPage(handset, "一郎", "PC01から");
    PostFromBoardPage(other, "二郎", "PC02から");
    handset.Open("index.html");
    handset.Open("bbs/bbs.html");  // list only
    for (const ServiceHandset* h : {&handset, &other}) {
        const std::string page = Page(*h);
        EXPECT_NE(page.find("[2件あります]"), std::string::npos) << h->Paths().computerName;
        EXPECT_LT(page.find("二郎"), page.find("一郎")) << h->Paths().computerName;
    }
    EXPECT_NE(folder.ReadText("data/bbs/bbsData.dat").find("PC02#c#10.0.0.2#c#"), std::string::npos);
}

// Posts fill the board to its bound: every post taken is on the page, and the post that would
// pass the bound is refused saying the board is full, with nothing stored: the page still shows
// the whole board, and a post that fits is still taken.
TEST_F(BoardPage, ABoardFilledToItsBoundRefusesThePostThatWouldPassIt) {
    const std::string message(4000000, 'm');  // nearly the longest line
    std::string board = "\r\n";
    for (int i = 0; i < 7; ++i) board += "PC02#c#10.0.0.2#c#2026/12/17 8:00:00#c#before#c#" + message + "\r\n";
    folder.WriteBytes("data/bbs/bbsData.dat", board);
    ShowBoardForm(handset);
    PostFromBoardPage(handset, "eighth", message);
    const std::uintmax_t size = std::filesystem::file_size(folder / "data/bbs/bbsData.dat");
    try {
        PostFromBoardPage(handset, "ninth", message);
        ADD_FAILURE() << "a post past the bound was taken";
    } catch (const quilvane::IoError& e) {
        EXPECT_NE(std::string(e.what()).find(folder.File("data/bbs/bbsData.dat").Full() + ": full"), std::string::npos)
            << e.what();
    }
    EXPECT_EQ(std::filesystem::file_size(folder / "data/bbs/bbsData.dat"), size);
    PostFromBoardPage(handset, "short", "fits");
    EXPECT_LE(std::filesystem::file_size(folder / "data/bbs/bbsData.dat"),
              quilvane::BoundOf(quilvane::FileKind::Records).bytes);
    const std::string page = Page(handset);
    EXPECT_NE(page.find("[9件あります]"), std::string::npos);
    EXPECT_NE(page.find("eighth"), std::string::npos);
    EXPECT_EQ(page.find("ninth"), std::string::npos);
}

TEST_F(BoardPage, AMissingStoreFailsBeforeAnyPage) {
    std::filesystem::remove(folder / "data/bbs/bbsData.dat");
    EXPECT_THROW(handset.Open("bbs/bbs.html"), std::exception);
    EXPECT_TRUE(handset.browser.navigations.empty());
    EXPECT_TRUE(handset.LogRecords().empty());

    // A post to a missing store is lost with the same error: the store is not made anew.
    folder.WriteBytes("data/bbs/bbsData.dat", "\r\n");
    ShowBoardForm(handset);
    std::filesystem::remove(folder / "data/bbs/bbsData.dat");
    const std::vector<std::string> sent = handset.browser.navigations;
    const std::vector<std::string> records = handset.LogRecords();
    EXPECT_THROW(PostFromBoardPage(handset, "太郎", "消える"), std::exception);
    EXPECT_FALSE(folder.Exists("data/bbs/bbsData.dat"));
    EXPECT_EQ(handset.browser.navigations, sent);
    EXPECT_EQ(handset.LogRecords(), records);
}

}  // namespace
