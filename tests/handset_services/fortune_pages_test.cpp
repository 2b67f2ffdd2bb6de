#include "services/fortune_pages.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "handset_fixture.h"

namespace {

using handset::PageArea;

// The pages of the five fortunes, each the form's target.
constexpr const char* kNameFortune = "fortune/fortune12.html";
constexpr const char* kBirthdayFortune = "fortune/fortune22.html";
constexpr const char* kMailAddressFortune = "fortune/fortune32.html";
constexpr const char* kPhoneNumberFortune = "fortune/fortune42.html";
constexpr const char* kCompatibilityFortune = "fortune/fortune52.html";

class FortunePages : public ::testing::Test {
protected:
    void SetUp() override {
        PrepareDataFolder(folder);
        std::string messages;
        for (int n = 1; n <= 90; ++n) messages += "運勢" + std::to_string(n) + "番\r\n";
        folder.WriteText("data/fortune/message.txt", messages);
        for (const char* page : {"fortune12", "fortune22", "fortune32", "fortune42", "fortune52"})
            folder.WriteText(std::string("data/fortune/") + page + ".html", MarkedTemplate(page));
        handset.Start();
    }
    // The form of the page being left holds these fields when it asks for the fortune.
    void Tell(const char* fortune, std::vector<std::string> fields) {
        handset.Fill(std::move(fields));
        handset.Open(fortune);
    }
    std::string Page() const { return folder.ReadText("data/fortune/tmpPC01fortune.html"); }
    std::string LastRecordTail() const {
        const std::string record = handset.LogRecords().back();
        std::size_t at = 0;
        for (int i = 0; i < 3; ++i) at = record.find(',', at) + 1;
        return record.substr(at);
    }
    bool Shows(const std::string& name, const std::string& content) const {
        return Page().find("[" + name + "]</p><table>[" + content + "]") != std::string::npos;
    }

    fakes::TempFolder folder;
    ServiceHandset handset{folder.path(), "PC01", "10.0.0.1"};
};

TEST_F(FortunePages, OneTextFortunesShowTheLineOfTheChecksum) {
    struct Case {
        const char* fortune;
        const char* typed;
        const char* shownName;
        const char* line;
        const char* record;
    };
    const Case cases[] = {
        {kNameFortune, "abc", "abc", "運勢40番", "姓名占い,abc"},
        {kNameFortune, "あ", "あ", "運勢36番", "姓名占い,あ"},
        {kNameFortune, "山田, 太郎", "山田, 太郎", "運勢18番", "姓名占い,山田, 太郎"},
        {kMailAddressFortune, "abc", "abc", "運勢40番", "メルアド占い,abc"},
        {kPhoneNumberFortune, "あ", "あ", "運勢36番", "電話番号占い,あ"},
        {kNameFortune, "<b>\"A&B\"</b>", "&lt;b&gt;&quot;A&amp;B&quot;&lt;/b&gt;", nullptr, "姓名占い,<b>\"A&B\"</b>"},
        // The fortune is told of the text as typed, line breaks and all (as flattened for the
        // log, "一 二 三", it would be line 24).
        {kNameFortune, "一\r\n二\n三", "一\r\n二\n三", "運勢78番", "姓名占い,一 二 三"},
    };
    for (const Case& c : cases) {
        Tell(c.fortune, {c.typed, "占う"});
        if (c.line) {
            EXPECT_TRUE(Shows(c.shownName, std::string("<br>") + c.line + "<br>")) << c.typed << "\n" << Page();
        }
        EXPECT_NE(Page().find("[" + std::string(c.shownName) + "]"), std::string::npos) << c.typed;
        EXPECT_EQ(handset.browser.navigations.back(), handset.ScratchPage(PageArea::Fortune));
        EXPECT_EQ(LastRecordTail(), c.record);
    }
}

TEST_F(FortunePages, EmptyInputShowsThePlaceholdersAndLogsAnEmptyDetail) {
    struct Case {
        const char* fortune;
        const char* name;
        const char* content;
        const char* record;
    };
    const Case cases[] = {
        {kNameFortune, "名なし", "<br>名前を入れてください<br>", "姓名占い,"},
        {kMailAddressFortune, "メルアドなし", "<br>メルアドを入れてください<br>", "メルアド占い,"},
        {kPhoneNumberFortune, "なし", "<br>電話番号を入れてください<br>", "電話番号占い,"},
        {kBirthdayFortune, "？？？", "<br>誕生日を入れてください<br>", "星座占い,00月00日"},
        {kCompatibilityFortune, "「？」さんと「？」さんとの相性", "<br>名前を入れてください<br>", "相性占い,、"},
    };
    for (const Case& c : cases) {
        Tell(c.fortune, {"", "", "占う"});
        EXPECT_TRUE(Shows(c.name, c.content)) << c.record << "\n" << Page();
        EXPECT_EQ(LastRecordTail(), c.record);
    }
}

TEST_F(FortunePages, ANameOfBlanksIsAName) {
    Tell(kNameFortune, {"  "});  // 16384 mod 85 + 1 = 65
    EXPECT_TRUE(Shows("  ", "<br>運勢65番<br>")) << Page();
}

TEST_F(FortunePages, BirthdayShowsTheFortuneOfTheSign) {
    Tell(kBirthdayFortune, {"３", "５", "占う"});
    EXPECT_TRUE(Shows("うお座", "<br>運勢76番<br>")) << Page();
    EXPECT_EQ(LastRecordTail(), "星座占い,03月05日");

    Tell(kBirthdayFortune, {"12", "24"});
    EXPECT_TRUE(Shows("やぎ座", "<br>運勢57番<br>")) << Page();
    EXPECT_EQ(LastRecordTail(), "星座占い,12月24日");

    Tell(kBirthdayFortune, {"a", "b"});  // not a number: as if empty
    EXPECT_TRUE(Shows("？？？", "<br>誕生日を入れてください<br>")) << Page();
    EXPECT_EQ(LastRecordTail(), "星座占い,0a月0b日");
}

// The birthday fields are read in their half-width forms (of which the log keeps the last two
// characters each): letters, digits and signs, the ideographic space, the yen sign, katakana
// (a voiced one as base and sound mark) and punctuation; what has no half-width form stays.
TEST_F(FortunePages, BirthdayFieldsAreReadInTheirHalfWidthForms) {
    struct Case {
        const char* month;
        const char* day;
        const char* record;
    };
    const Case cases[] = {
        {"３", "１２", "星座占い,03月12日"},
        {"ＡＢ", "ｃ！", "星座占い,AB月c!日"},
        {"５\u3000５", "\u3000５\u3000", "星座占い, 5月05日"},  // a blank inside stays, blanks at the ends go
        {"￥", "ガ", "星座占い,0\\月ｶﾞ日"},
        {"ッコ", "ウ", "星座占い,ｯｺ月0ｳ日"},
        {"ヴ", "ァ", "星座占い,ｳﾞ月0ｧ日"},
        {"パ", "ー。", "星座占い,ﾊﾟ月ｰ｡日"},
        {"ヶ", "漢字", "星座占い,0ヶ月漢字日"},
        {"あ", "12", "星座占い,0あ月12日"},
    };
    for (const Case& c : cases) {
        Tell(kBirthdayFortune, {c.month, c.day, "占う"});
        EXPECT_EQ(LastRecordTail(), c.record) << c.month << "/" << c.day;
    }
}

TEST_F(FortunePages, CompatibilityShowsBothNamesEscapedAndTheirMarks) {
    Tell(kNameFortune, {"abc"});  // a subject the compatibility fortune must not take up
    Tell(kCompatibilityFortune, {" a ", "<bc>", "占う"});
    const std::string page = Page();
    EXPECT_NE(page.find("[「a」さんと「&lt;bc&gt;」さんとの相性]"), std::string::npos) << page;
    EXPECT_NE(page.find("<table>[<br><tr><td width=\"120\">出会いの可能性："), std::string::npos) << page;
    EXPECT_EQ(LastRecordTail(), "相性占い,a、<bc>");
    // Only the one-text and birthday fortunes tell the fortune of a subject.
    EXPECT_EQ(page.find("abc"), std::string::npos) << page;
    EXPECT_EQ(page.find("運勢"), std::string::npos) << page;

    Tell(kCompatibilityFortune, {"", "花子"});
    EXPECT_NE(Page().find("[「」さんと「花子」さんとの相性]"), std::string::npos);
    EXPECT_EQ(LastRecordTail(), "相性占い,、花子");
}

TEST_F(FortunePages, AShortMessageFileGivesAnEmptyFortune) {
    folder.WriteText("data/fortune/message.txt", "一行だけ\r\n");
    Tell(kNameFortune, {"abc"});
    EXPECT_TRUE(Shows("abc", "<br><br>")) << Page();
}

TEST_F(FortunePages, AWrappedChecksumSelectsNoLine) {
    std::string name;
    for (int i = 0; i < 70000; ++i) name += "あ";
    Tell(kNameFortune, {name});
    EXPECT_NE(Page().find("]</p><table>[<br><br>]"), std::string::npos);
}

TEST_F(FortunePages, AMissingMessageFileEndsTheActionBeforeNavigationAndLog) {
    std::filesystem::remove(folder / "data/fortune/message.txt");
    handset.Fill({"abc"});
    EXPECT_THROW(handset.Open(kNameFortune), std::exception);
    EXPECT_TRUE(handset.browser.navigations.empty());
    EXPECT_TRUE(handset.LogRecords().empty());
}

}  // namespace
