#include "services/fortune_pages.h"

#include <gtest/gtest.h>

#include "handset_fixture.h"

namespace {

using handset::PageArea;

class FortunePages : public ::testing::Test {
protected:
    void SetUp() override {
        PrepareDataFolder(folder);
        std::string messages;
        for (int n = 1; n <= 90; ++n) messages += "運勢" + std::to_string(n) + "番\r\n";
        folder.WriteText("data/fortune/message.txt", messages);
        for (const char* page : {"fortune12", "fortune22", "fortune32", "fortune42", "fortune52"})
            folder.WriteText(std::string("data/fortune/") + page + ".html", MarkedTemplate(page));
    }
    std::string Page() const { return folder.ReadText("data/fortune/tmpPC01fortune.html"); }
    std::string LastRecordTail() const {
        const std::string record = handset.LogRecords(folder).back();
        std::size_t at = 0;
        for (int i = 0; i < 3; ++i) at = record.find(',', at) + 1;
        return record.substr(at);
    }
    bool Shows(const std::string& name, const std::string& content) const {
        return Page().find("[" + name + "]</p><table>[" + content + "]") != std::string::npos;
    }

    fakes::TempFolder folder;
    TestHandset handset{folder, "PC01", "10.0.0.1"};
};

TEST_F(FortunePages, OneTextFortunesShowTheLineOfTheChecksum) {
    struct Case {
        void (*action)(handset::PageContext&);
        const char* typed;
        const char* shownName;
        const char* line;
        const char* record;
    };
    const Case cases[] = {
        {handset::ShowNameFortune, "abc", "abc", "運勢40番", "姓名占い,abc"},
        {handset::ShowNameFortune, "あ", "あ", "運勢36番", "姓名占い,あ"},
        {handset::ShowNameFortune, "山田, 太郎", "山田, 太郎", "運勢18番", "姓名占い,山田, 太郎"},
        {handset::ShowMailAddressFortune, "abc", "abc", "運勢40番", "メルアド占い,abc"},
        {handset::ShowPhoneNumberFortune, "あ", "あ", "運勢36番", "電話番号占い,あ"},
        {handset::ShowNameFortune, "<b>\"A&B\"</b>", "&lt;b&gt;&quot;A&amp;B&quot;&lt;/b&gt;", nullptr,
         "姓名占い,<b>\"A&B\"</b>"},
        {handset::ShowNameFortune, "一\r\n二\n三", nullptr, nullptr, "姓名占い,一 二 三"},
    };
    for (const Case& c : cases) {
        handset.browser.formFields = {c.typed, "占う"};
        c.action(handset.ctx);
        if (c.shownName && c.line) {
            EXPECT_TRUE(Shows(c.shownName, std::string("<br>") + c.line + "<br>")) << c.typed << "\n" << Page();
        }
        if (c.shownName) {
            EXPECT_NE(Page().find("[" + std::string(c.shownName) + "]"), std::string::npos) << c.typed;
        }
        EXPECT_EQ(handset.state.fortuneSubject, c.typed);
        EXPECT_EQ(handset.browser.navigations.back(), handset.ScratchPage(PageArea::Fortune));
        EXPECT_EQ(LastRecordTail(), c.record);
    }
}

TEST_F(FortunePages, EmptyInputShowsThePlaceholdersAndLogsAnEmptyDetail) {
    struct Case {
        void (*action)(handset::PageContext&);
        const char* name;
        const char* content;
        const char* record;
    };
    const Case cases[] = {
        {handset::ShowNameFortune, "名なし", "<br>名前を入れてください<br>", "姓名占い,"},
        {handset::ShowMailAddressFortune, "メルアドなし", "<br>メルアドを入れてください<br>", "メルアド占い,"},
        {handset::ShowPhoneNumberFortune, "なし", "<br>電話番号を入れてください<br>", "電話番号占い,"},
        {handset::ShowBirthdayFortune, "？？？", "<br>誕生日を入れてください<br>", "星座占い,00月00日"},
        {handset::ShowCompatibilityFortune, "「？」さんと「？」さんとの相性", "<br>名前を入れてください<br>",
         "相性占い,、"},
    };
    for (const Case& c : cases) {
        handset.browser.formFields = {"", "", "占う"};
        c.action(handset.ctx);
        EXPECT_TRUE(Shows(c.name, c.content)) << c.record << "\n" << Page();
        EXPECT_EQ(LastRecordTail(), c.record);
    }
}

TEST_F(FortunePages, ANameOfBlanksIsAName) {
    handset.browser.formFields = {"  "};
    handset::ShowNameFortune(handset.ctx);  // 16384 mod 85 + 1 = 65
    EXPECT_TRUE(Shows("  ", "<br>運勢65番<br>")) << Page();
}

TEST_F(FortunePages, BirthdayShowsTheFortuneOfTheSign) {
    handset.browser.formFields = {"３", "５", "占う"};
    handset::ShowBirthdayFortune(handset.ctx);
    EXPECT_TRUE(Shows("うお座", "<br>運勢76番<br>")) << Page();
    EXPECT_EQ(LastRecordTail(), "星座占い,03月05日");

    handset.browser.formFields = {"12", "24"};
    handset::ShowBirthdayFortune(handset.ctx);
    EXPECT_TRUE(Shows("やぎ座", "<br>運勢57番<br>")) << Page();
    EXPECT_EQ(LastRecordTail(), "星座占い,12月24日");

    handset.browser.formFields = {"a", "b"};  // not a number: as if empty
    handset::ShowBirthdayFortune(handset.ctx);
    EXPECT_TRUE(Shows("？？？", "<br>誕生日を入れてください<br>")) << Page();
    EXPECT_EQ(LastRecordTail(), "星座占い,0a月0b日");
}

TEST_F(FortunePages, CompatibilityShowsBothNamesEscapedAndTheirMarks) {
    handset.browser.formFields = {" a ", "<bc>", "占う"};
    handset::ShowCompatibilityFortune(handset.ctx);
    const std::string page = Page();
    EXPECT_NE(page.find("[「a」さんと「&lt;bc&gt;」さんとの相性]"), std::string::npos) << page;
    EXPECT_NE(page.find("<table>[<br><tr><td width=\"120\">出会いの可能性："), std::string::npos) << page;
    EXPECT_EQ(LastRecordTail(), "相性占い,a、<bc>");
    EXPECT_EQ(handset.state.fortuneSubject, "");  // only the one-text and birthday fortunes set it

    handset.browser.formFields = {"", "花子"};
    handset::ShowCompatibilityFortune(handset.ctx);
    EXPECT_NE(Page().find("[「」さんと「花子」さんとの相性]"), std::string::npos);
    EXPECT_EQ(LastRecordTail(), "相性占い,、花子");
}

TEST_F(FortunePages, AShortMessageFileGivesAnEmptyFortune) {
    folder.WriteText("data/fortune/message.txt", "一行だけ\r\n");
    handset.browser.formFields = {"abc"};
    handset::ShowNameFortune(handset.ctx);
    EXPECT_TRUE(Shows("abc", "<br><br>")) << Page();
}

TEST_F(FortunePages, AWrappedChecksumSelectsNoLine) {
    std::string name;
    for (int i = 0; i < 70000; ++i) name += "あ";
    handset.browser.formFields = {name};
    handset::ShowNameFortune(handset.ctx);
    EXPECT_NE(Page().find("]</p><table>[<br><br>]"), std::string::npos);
}

TEST_F(FortunePages, AMissingMessageFileEndsTheActionBeforeNavigationAndLog) {
    std::filesystem::remove(folder / "data/fortune/message.txt");
    handset.browser.formFields = {"abc"};
    EXPECT_THROW(handset::ShowNameFortune(handset.ctx), std::exception);
    EXPECT_TRUE(handset.browser.navigations.empty());
    EXPECT_TRUE(handset.LogRecords(folder).empty());
}

}  // namespace
