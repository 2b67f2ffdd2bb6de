#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "console/console_folders.h"
#include "console/student_menu.h"
#include "quilvane/errors.h"
#include "temp_folder.h"

namespace {

using console::MenuPair;
using console::MenuSelection;

// Which pairs are shown, in the order adult site, fortune, board, profile, elementary,
// junior high, high school.
MenuSelection Shown(std::initializer_list<MenuPair> pairs) {
    MenuSelection selection{};
    for (MenuPair pair : pairs) selection[static_cast<std::size_t>(pair)] = true;
    return selection;
}

class StudentMenuTest : public ::testing::Test {
protected:
    StudentMenuTest() {
        state.folders = console::DeriveConsoleFolders(dir / "data/admin");
        // Parts of two lines each, so the joining shows.
        for (const char* part :
             {"header", "fortune", "bbs", "prof", "study0", "study1", "study2", "study3", "risk", "footer"})
            dir.WriteText(std::string("data/menu/") + part + ".txt",
                          std::string("<") + part + ">\r\n</" + part + ">\r\n");
        menu.OnSelectionChanged([this] { FollowMenu(); });
    }
    void Page(const std::string& text) { dir.WriteText("data/index.html", text); }
    std::string Page() const { return dir.ReadText("data/index.html"); }
    // What the panel does when the menu tells it of a change: reads every pair's state.
    void FollowMenu() {
        ++changes;
        for (const console::MenuPairInfo& info : console::kMenuPairs)
            panel[static_cast<std::size_t>(info.pair)] = menu.Shown(info.pair);
    }
    // Clicks every pair's button, show for the given pairs and hide for the others.
    void ClickEveryPair(const std::vector<MenuPair>& shown) {
        for (const console::MenuPairInfo& info : console::kMenuPairs)
            menu.Choose(info.pair, std::find(shown.begin(), shown.end(), info.pair) != shown.end());
    }

    fakes::TempFolder dir;
    console::ConsoleState state;
    console::StudentMenuSettings menu{state};
    MenuSelection panel{};  // the selection as the panel's buttons last showed it
    int changes = 0;
};

TEST_F(StudentMenuTest, ReadsBackEachKeywordFoundAfterTheStartOfALine) {
    const struct {
        const char* page;
        MenuSelection shown;
    } cases[] = {
        {"<html>\r\n</html>\r\n", Shown({})},
        // At a line's very start a keyword does not count, even when it occurs again later.
        {"おもしろいサイト<a>おもしろいサイト</a>\r\n姓名占い\r\n", Shown({})},
        {"<a>おもしろいサイト</a>\r\n<a>姓名占い</a><a>掲示板</a>\r\n",
         Shown({MenuPair::AdultSite, MenuPair::Fortune, MenuPair::Board})},
        {"<b>計算パズル</b><b>電気工事士</b><b>プロフ</b>\r\n",
         Shown({MenuPair::Elementary, MenuPair::HighSchool, MenuPair::Profile})},
        // "中学" matches anywhere, also inside other text.
        {"<p>私立中学受験の話</p>\r\n", Shown({MenuPair::JuniorHigh})},
        {"<p>掲示板</p>", Shown({MenuPair::Board})},  // a last line without a line break
    };
    for (const auto& c : cases) {
        Page(c.page);
        menu.LoadMenuSelection();
        EXPECT_EQ(panel, c.shown) << c.page;
    }
}

TEST_F(StudentMenuTest, AMissingPageFailsWithEveryPairHidden) {
    Page("<a>姓名占い</a>");
    menu.LoadMenuSelection();
    changes = 0;
    std::filesystem::remove(dir / "data/index.html");
    EXPECT_THROW(menu.LoadMenuSelection(), quilvane::IoError);
    EXPECT_EQ(panel, Shown({}));
    EXPECT_EQ(changes, 1);
}

TEST_F(StudentMenuTest, ComposesTheShownPartsInMenuOrderAsOneLine) {
    const struct {
        std::vector<MenuPair> shown;
        const char* page;
    } cases[] = {
        {{}, "<header></header><footer></footer>\r\n"},
        {{MenuPair::HighSchool}, "<header></header><study0></study0><study3></study3><footer></footer>\r\n"},
        // The study heading once; the adult site last before the footer.
        {{MenuPair::AdultSite, MenuPair::HighSchool, MenuPair::Elementary, MenuPair::Fortune},
         "<header></header><fortune></fortune><study0></study0><study1></study1><study3></study3><risk></risk>"
         "<footer></footer>\r\n"},
        {{MenuPair::Board, MenuPair::Profile, MenuPair::JuniorHigh},
         "<header></header><bbs></bbs><prof></prof><study0></study0><study2></study2><footer></footer>\r\n"},
    };
    for (const auto& c : cases) {
        Page("");
        menu.LoadMenuSelection();
        ClickEveryPair(c.shown);
        EXPECT_EQ(Page(), c.page);
    }
}

TEST_F(StudentMenuTest, HidingAPairComposesThePageWithoutIt) {
    Page("<a>姓名占い</a><a>掲示板</a>");
    menu.LoadMenuSelection();
    menu.Choose(MenuPair::Fortune, false);
    EXPECT_EQ(Page(), "<header></header><bbs></bbs><footer></footer>\r\n");
    EXPECT_EQ(panel, Shown({MenuPair::Board}));
}

TEST_F(StudentMenuTest, AMissingPartLeavesThePageAsItWas) {
    Page("<a>姓名占い</a>\r\n<a>計算パズル</a>\r\n");
    menu.LoadMenuSelection();
    std::filesystem::remove(dir / "data/menu/footer.txt");
    EXPECT_THROW(menu.Choose(MenuPair::Board, true), quilvane::IoError);
    EXPECT_EQ(Page(), "<a>姓名占い</a>\r\n<a>計算パズル</a>\r\n");
}

// The composed page reads back as the selection that composed it.
TEST_F(StudentMenuTest, TheDemoPartsReadBackAsComposed) {
    for (const auto& [part, text] :
         std::vector<std::pair<std::string, std::string>>{{"fortune", "<div>\r\n<a>姓名占い</a>\r\n</div>\r\n"},
                                                          {"study2", "<div>\r\n<a>中学校理科</a>\r\n</div>\r\n"}})
        dir.WriteText("data/menu/" + part + ".txt", text);
    Page("");
    menu.LoadMenuSelection();
    menu.Choose(MenuPair::Fortune, true);
    menu.Choose(MenuPair::JuniorHigh, true);
    menu.LoadMenuSelection();
    EXPECT_EQ(panel, Shown({MenuPair::Fortune, MenuPair::JuniorHigh}));
}

}  // namespace
