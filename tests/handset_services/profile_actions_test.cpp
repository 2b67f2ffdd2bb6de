/*
 * Drives the profile pages of the real program through two handsets that share one classroom
 * folder, then checks what lands on disk, in the browser and in the log. Each test fills the
 * fields a page would post and opens or requests a page. It then reads back the handset's scratch
 * page, the profile's record in prof_edit, its page in prof_html, the view files in prof_counter
 * and the activity log. Editing and deleting work only after the handset has opened a profile's
 * password page and passed its check. That right ends with a save or with another password page.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <optional>

#include "handset_fixture.h"
#include "quilvane/errors.h"
#include "quilvane/file_search.h"
#include "quilvane/locked_file.h"
#include "quilvane/mail_record.h"
#include "quilvane/paths.h"
#include "services/profile_files.h"
#include "services/profile_password.h"
#include "text_lines.h"

namespace {

using handset::PageArea;

// True when part occurs anywhere in text; an empty part always counts as held, since find of an
// empty string returns 0.
bool Holds(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Two handsets serving the profile site of one shared folder, whose question file asks for
// these labels.
class ProfileSite : public ::testing::Test {
protected:
    // The folder is furnished completely before either handset starts, so both start on the same
    // question file, folders and templates.
    void SetUp() override {
        PrepareDataFolder(folder, {"パスワード", "ニックネーム", "好きな食べ物", "ひとこと"});
        for (const char* sub : {"data/prof_html", "data/prof_edit", "data/prof_counter", "data/mail_photo"})
            folder.MakeFolder(sub);
        // Each template shows little more than its own name and the two markers, so a test can
        // tell which template filled the scratch page by looking for that name.
        for (const char* name : {"prof_new2", "prof_new3", "prof_list", "prof_best", "prof_deletelist", "prof_edit3",
                                 "prof_edit4", "prof_edit5"})
            folder.WriteText(std::string("data/prof/") + name + ".html", MarkedTemplate(name));
        // The profile page template puts the photo in an img src and the answers in a bordered
        // table.
        folder.WriteText("data/prof/prof_data.html",
                         "<html><body>\n<img src=\"<!--quilvaneName-->\">\n<table border=\"1\">"
                         "<!--quilvaneLAN--></table>\n</body></html>\n");
        // The search template shows the headline marker in a paragraph and the result rows in a
        // table.
        folder.WriteText("data/prof/prof_search2.html",
                         "<p><!--quilvaneLAN2--></p>\n<table>[<!--quilvaneLAN-->]</table>\n");
        folder.WriteText("data/prof/prof_delete3.html", "<p>deleted</p>\n");
        // Illustrations 00, 03 and 07 exist: the mail photo form first shows 00, and the forms
        // choose 03 and 07 by number.
        folder.WriteBytes("data/prof/illustration/illustration00.jpg", "jpg");
        folder.WriteBytes("data/prof/illustration/illustration03.jpg", "jpg");
        folder.WriteBytes("data/prof/illustration/illustration07.jpg", "jpg");
        pc01.Start();
        pc02.Start();
    }

    // A profile as a handset stores it, without going through the forms.
    void StoredProfile(const std::string& id, const std::string& password, const std::string& nickname,
                       const std::string& food, const std::string& photo = "prof/illustration/illustration07.jpg",
                       const std::string& lastAnswer = "") {
        // Builds the 33 CRLF-ended lines a handset writes: computer, photo path, password,
        // nickname, food, 27 empty answers (i = 3 to 29) and the last answer, with PC05 as the
        // computer.
        std::string record = "PC05\r\n" + photo + "\r\n" + password + "\r\n" + nickname + "\r\n" + food + "\r\n";
        for (int i = 3; i < 30; ++i) record += "\r\n";
        record += lastAnswer + "\r\n";
        // The record, the page and the creation view file are the three files a creation leaves,
        // so a stored profile looks like a created one.
        folder.WriteText("data/prof_edit/" + id + ".dat", record);
        folder.WriteText("data/prof_html/" + id + ".html",
                         "<html><table border=\"1\"><tr><td>" + nickname + "</td></tr></table></html>\r\n");
        folder.WriteBytes("data/prof_counter/" + id + ".dat", "\r\n");
    }
    // Raw bytes, so a comparison catches any change at all, line endings included.
    std::string Record(const std::string& id) { return folder.ReadBytes("data/prof_edit/" + id + ".dat"); }
    std::vector<std::string> RecordLines(const std::string& id) {
        // A record of 33 CRLF-ended lines splits into 34 pieces, the last one empty.
        return fakes::Split(folder.ReadText("data/prof_edit/" + id + ".dat"), "\r\n");
    }
    // The profile site's scratch page of a handset.
    std::string Scratch(const ServiceHandset& h) const {
        // Each handset renders into its own tmp<computer>.html, so the two handsets never
        // overwrite each other's scratch page.
        return folder.ReadText("data/prof/tmp" + h.Paths().computerName + ".html");
    }
    // Opens a profile's password page and passes its check; the handset may then edit it.
    static void PassPasswordCheck(ServiceHandset& h, const std::string& id, const std::string& password) {
        // The password page comes first: it names the profile that the check and the later edit
        // steps apply to.
        h.Open("prof_html/" + id + "prof_password.html");
        h.Fill({password});
        h.Open("prof/prof_edit2.html");
    }

    fakes::TempFolder folder;
    // Both handsets report the same address; only the computer name keeps their ids, view files
    // and scratch pages apart.
    ServiceHandset pc01{folder.path(), "PC01", "10.0.0.1"};
    ServiceHandset pc02{folder.path(), "PC02", "10.0.0.1"};
};

TEST_F(ProfileSite, CreationPublishesThePageRecordViewFileAndLogsIt) {
    auto& h = pc01;
    // The index form posts the chosen illustration number; 3 selects illustration03.jpg, which the
    // next form shows in brackets.
    h.Fill({"3"});
    h.Open("prof/index.html-prof_new2.html");
    ASSERT_EQ(h.browser.navigations.back(), h.ScratchPage(PageArea::Profile));
    const std::string form = Scratch(h);
    EXPECT_TRUE(
        Holds(form, "[" + quilvane::FileUrl(h.Paths().data.Root() + "prof/illustration/illustration03.jpg") + "]"))
        << form;
    EXPECT_TRUE(Holds(form, "■好きな食べ物</font>")) << form;
    // The password question's label is left out of the form's answer rows.
    EXPECT_FALSE(Holds(form, "パスワード"));

    // The id is the creation time's digits and then the computer: 23:59:59 on PC01 gives
    // 235959PC01.
    h.clock.now = {2026, 12, 17, 23, 59, 59};
    h.Fill({"", "pw-1", "はなこ", "<script>alert(1)</script> & \"more\"", ""});
    h.Open("prof/prof_new3.html");
    const std::string escaped = "&lt;script&gt;alert(1)&lt;/script&gt; &amp; &quot;more&quot;";
    EXPECT_TRUE(Holds(Scratch(h), escaped));
    const std::string page = folder.ReadText("data/prof_html/235959PC01.html");
    EXPECT_TRUE(Holds(page, escaped)) << page;
    EXPECT_FALSE(Holds(page, "<script>"));
    // The empty last answer gets no row, so its label never reaches the page.
    EXPECT_FALSE(Holds(page, "ひとこと")) << "an empty answer gets no row";

    const std::vector<std::string> lines = RecordLines("235959PC01");
    // 33 lines: computer, photo, and the 31 answers.
    ASSERT_EQ(lines.size(), 34u);  // 33 lines and the text after the last break
    EXPECT_EQ(lines[0], "PC01");
    EXPECT_EQ(lines[1], "prof/illustration/illustration03.jpg");
    // The password line holds a hash that verifies against pw-1, not the typed text.
    EXPECT_TRUE(handset::IsPasswordHashForm(lines[2])) << lines[2];
    EXPECT_TRUE(handset::CheckProfilePassword("pw-1", lines[2]));
    EXPECT_EQ(lines[3], "はなこ");
    EXPECT_EQ(lines[4], "<script>alert(1)</script> & \"more\"");
    EXPECT_EQ(lines[5], "");
    // Creation leaves a view file under the bare id holding only CRLF.
    EXPECT_EQ(folder.ReadBytes("data/prof_counter/235959PC01.dat"), "\r\n");
    const auto records = h.LogRecords();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_TRUE(Holds(records[0], ",プロフ,プロフ作成")) << records[0];

    // The created profile is the one the handset works on: the edit password is checked
    // against it.
    h.Fill({"pw-1"});
    // The check passes only if it runs against the profile just created, with the photo number 3
    // it wears.
    h.Open("prof/prof_edit2.html");
    EXPECT_TRUE(Holds(Scratch(h), "<input type=\"text\" name=\"PhotoPassword\" value=\"3\">")) << Scratch(h);
}

TEST_F(ProfileSite, AnEmptyNicknameBecomesNamelessAndNothingOfAnEarlierProfileLeaks) {
    auto& h = pc01;
    // An earlier profile loaded for editing: its answers and its picture are on the handset.
    StoredProfile("010000PC05", "old", "前の名前", "earlier food", "prof/illustration/illustration07.jpg",
                  "earlier answer");
    // Loading the earlier profile leaves its answers and its photo 07 on the handset.
    PassPasswordCheck(h, "010000PC05", "old");
    ASSERT_TRUE(Holds(Scratch(h), "PhotoPassword")) << Scratch(h);

    // Only the password is given; nickname, food and last answer are empty.
    h.Fill({"", "pw", "", "", ""});
    h.Open("prof/prof_new3.html");
    // The handset clock's default time gives the id 090507PC01.
    const std::vector<std::string> lines = RecordLines("090507PC01");
    // An empty nickname becomes 名無し followed by exactly three more bytes.
    EXPECT_EQ(lines[3].rfind("名無し", 0), 0u) << lines[3];
    EXPECT_EQ(lines[3].size(), std::string("名無し").size() + 3);
    for (int line = 5; line <= 33; ++line) EXPECT_EQ(lines[line - 1], "") << line;
    EXPECT_TRUE(Holds(folder.ReadText("data/prof_html/090507PC01.html"), lines[3]));
    // The photo still selected is 07, the one the loaded profile wore.
    EXPECT_TRUE(Holds(folder.ReadText("data/prof_html/090507PC01.html"), "illustration07.jpg"));
}

TEST_F(ProfileSite, ASecondProfileAtTheSameTimeOfDayTakesTheNextFreeSecond) {
    // Takes the id the default clock time would give, so the creation must move on by one second.
    StoredProfile("090507PC01", "old", "前のプロフ", "");
    const std::string before = Record("090507PC01");
    pc01.Fill({"", "pw", "新しい", "", ""});
    pc01.Open("prof/prof_new3.html");
    // The existing record stays byte for byte; the new profile goes to 090508PC01.
    EXPECT_EQ(Record("090507PC01"), before);
    EXPECT_EQ(RecordLines("090508PC01")[3], "新しい");
    // The handset works on the new profile, not on the one whose second was taken.
    pc01.Fill({"pw"});
    pc01.Open("prof/prof_edit2.html");
    EXPECT_TRUE(Holds(Scratch(pc01), "name=\"PhotoPassword\"")) << Scratch(pc01);
}

TEST_F(ProfileSite, AViewFromAnotherHandsetCountsInTheList) {
    StoredProfile("090503PC01", "pw", "はなこ", "りんご");
    pc02.clock.now = {2026, 12, 17, 10, 0, 0};
    // Opening a profile page from another handset counts as a view, written to prof_counter as id,
    // time digits and viewer: 090503PC01 + 100000 + PC02.
    pc02.Open("prof_html/090503PC01.html");
    // No redirect: the page itself is served.
    EXPECT_TRUE(pc02.browser.navigations.empty()) << "the requested page goes on loading";
    EXPECT_TRUE(folder.Exists("data/prof_counter/090503PC01100000PC02.dat"));
    const auto records = pc02.LogRecords();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_TRUE(Holds(records[0], "PC02,10.0.0.1,") && Holds(records[0], ",プロフ,プロフ利用")) << records[0];

    pc01.Open("prof/prof_list.html");
    const std::string list = Scratch(pc01);
    // The row shows 2 while the profile has two counter files, its creation file and PC02's view.
    EXPECT_TRUE(Holds(list, "<tr><td>2</td><td><img src=\"" +
                                quilvane::FileUrl(pc01.Paths().data.Root() + "prof/illustration/illustration07.jpg") +
                                "\""))
        << list;
    EXPECT_TRUE(Holds(list, "<a href=\"" + quilvane::FileUrl(pc01.Paths().data.Root() + "prof_html/090503PC01.html") +
                                "\"><b>表示</b>"));
}

TEST_F(ProfileSite, AViewUrlThatNamesNoPlainProfileDoesNothing) {
    // "..html" yields the id "..", which is no plain id, so no use is logged and no view file is
    // written.
    pc01.Open("prof_html/..html");
    EXPECT_TRUE(pc01.LogRecords().empty());
    EXPECT_TRUE(quilvane::FindFiles(folder.File("data/prof_counter"), "*").empty());
}

TEST_F(ProfileSite, TheSearchLooksAtTheNicknameAndAnswersOnly) {
    StoredProfile("010000PC05", "secretword", "<b>はなこ</b>", "りんご");
    StoredProfile("020000PC05", "pw", "たろう", "");
    // A record of only four lines and no answers after the nickname: its search text has no
    // separator.
    folder.WriteText("data/prof_edit/030000PC05.dat", "PC05\r\np\r\npw\r\nみじかい\r\n");
    folder.WriteText("data/prof_html/030000PC05.html", "<html>\r\n");
    // Typed on Linux: characters that code page 932 stores in the form of another character
    // (the wave dash comes back as the full-width tilde, and so on).
    StoredProfile("040000PC05", "pw", "やたい", "たこやき\u301C \u2212\u2016\u00A2\u00A3\u00AC\u2014");
    // "#c#" is the separator placed between the nickname and each later answer, so it finds every
    // record with anything after its nickname and misses 030000PC05. Results come newest id first.
    // The password and computer lines are not searched, an empty word finds nothing, and katakana
    // does not match hiragana. Where the word changes on its way through code page 932, the
    // headline shows the changed form.
    struct Case {
        std::string word;
        std::vector<std::string> found;  // nicknames as shown
        std::string shown = {};          // the word in the headline, when it differs
    } cases[] = {
        {"りんご", {"&lt;b&gt;はなこ&lt;/b&gt;"}},
        {"#c#", {"やたい", "たろう", "&lt;b&gt;はなこ&lt;/b&gt;"}},
        {"secretword", {}},
        {"PC05", {}},
        {"", {}},
        {"タロウ", {}},
        {"やき\u301C", {"やたい"}, "やき\uFF5E"},
        {"\u2212", {"やたい"}, "\uFF0D"},
        {"\u2016", {"やたい"}, "\u2225"},
        {"\u00A2\u00A3\u00AC", {"やたい"}, "\uFFE0\uFFE1\uFFE2"},
        {"\u2014", {"やたい"}, "\u2015"},
        {"やき\uFF5E", {"やたい"}},  // the form it comes back in finds it too
    };
    // The result pages are never loaded here: each search runs only because the one before
    // freed the page server.
    for (const Case& c : cases) {
        pc01.Fill({c.word});
        // Request only: the search answers during the announcement, and the scratch page is read
        // without the result page ever loading.
        pc01.Request("prof/prof_search.html-prof_search2.html");
        EXPECT_FALSE(pc01.State().navigationBusy) << "the search frees the page server at once";
        const std::string page = Scratch(pc01);
        // Each nickname is looked for after the previous one's position, so the order of found
        // must be the order of the rows.
        std::size_t at = 0;
        for (const std::string& nick : c.found) {
            at = page.find("<td>" + nick + "</td>", at);
            EXPECT_NE(at, std::string::npos) << c.word << ": " << nick;
        }
        // Every result row starts with "<tr><td>": pieces minus one is the row count.
        const std::size_t rows = fakes::Split(page, "<tr><td>").size() - 1;
        EXPECT_EQ(rows, c.found.size()) << c.word;
        // The headline differs when nothing is found.
        const std::string headline = c.found.empty() ? "」はみつかりませんでした<br>" : "」が書かれているプロフ<br>";
        EXPECT_TRUE(Holds(page, "<p>「" + (c.shown.empty() ? c.word : c.shown) + headline)) << page;
    }
    // The word is escaped in the headline too.
    pc01.Fill({"<i>"});
    pc01.Open("prof/prof_search2.html");
    EXPECT_TRUE(Holds(Scratch(pc01), "「&lt;i&gt;」はみつかりませんでした"));
}

TEST_F(ProfileSite, EditAndSaveNeedAPassedCheckOfTheSameProfile) {
    StoredProfile("090503PC05", "Tanaka", "はなこ", "りんご");
    const std::string before = Record("090503PC05");
    auto& h = pc01;

    // No password page was shown: nothing happens.
    h.Fill({"7", "", "乗っ取り", "x", "y"});
    // No password page was opened, so both edit steps are ignored and the browser is sent nowhere.
    h.Open("prof/prof_edit4.html");
    h.Open("prof/prof_edit5.html");
    EXPECT_TRUE(h.browser.navigations.empty());

    // The password page was shown, but the check never passed: the password page again.
    h.Open("prof_html/090503PC05prof_password.html");
    // Opening the password page alone grants nothing: the save answers with the password form
    // again.
    h.Fill({"7", "", "乗っ取り", "x", "y"});
    h.Open("prof/prof_edit5.html");
    EXPECT_TRUE(Holds(Scratch(h), "action=\"prof_edit2.html\">　↓パスワード<br>"));

    // A wrong password loads nothing and gives no right.
    h.Fill({"tanaka"});
    h.Open("prof/prof_edit2.html");
    EXPECT_TRUE(Holds(Scratch(h), "　パスワードが異なります<br>↓再入力してください<br>"));
    EXPECT_FALSE(Holds(Scratch(h), "PhotoPassword")) << "no photo step of the profile";
    h.Fill({"7", "", "乗っ取り", "x", "y"});
    h.Open("prof/prof_edit4.html");
    EXPECT_FALSE(Holds(Scratch(h), "value=\"りんご\"")) << "no edit form filled from its record";
    h.Open("prof/prof_edit5.html");

    // After all these attempts the record is unchanged and no edit is logged.
    EXPECT_EQ(Record("090503PC05"), before);
    for (const std::string& record : h.LogRecords()) EXPECT_FALSE(Holds(record, "プロフ編集")) << record;
}

TEST_F(ProfileSite, ARightForOneProfileEndsWithAnotherPasswordPage) {
    StoredProfile("010000PC05", "a", "はなこ", "");
    StoredProfile("020000PC05", "b", "たろう", "");
    const std::string other = Record("020000PC05");
    auto& h = pc01;
    // The right for 010000PC05 ends when 020000PC05's password page opens, so the save below may
    // touch neither profile.
    PassPasswordCheck(h, "010000PC05", "a");
    h.Open("prof_html/020000PC05prof_password.html");
    h.Fill({"7", "", "乗っ取り", "", ""});
    h.Open("prof/prof_edit5.html");
    EXPECT_EQ(Record("020000PC05"), other);
}

TEST_F(ProfileSite, TheWholeEditSequenceWithAnOlderPlainTextPassword) {
    StoredProfile("090503PC05", "Tanaka", "はなこ", "りんご");
    auto& h = pc01;
    h.Open("prof_html/090503PC05prof_password.html");
    // The password link counts as a view: id, the default time digits 090507 and PC01.
    EXPECT_TRUE(folder.Exists("data/prof_counter/090503PC05090507PC01.dat")) << "the link counts a view";
    const std::string passwordPage = Scratch(h);
    EXPECT_TRUE(Holds(passwordPage,
                      "<form method=\"post\" action=\"prof_edit2.html\">　↓パスワード<br><input type=\"text\" "
                      "name=\"myPassword\"><br><input name=\"submit\" type=\"submit\" value=\" 編集する \"></form>"
                      "<table border=\"1\">"))
        << passwordPage;

    // A password stored as plain text still passes the check.
    h.Fill({"Tanaka"});
    h.Open("prof/prof_edit2.html");
    const std::string photoStep = Scratch(h);
    // The photo step is prefilled with the record's photo number, 7.
    EXPECT_TRUE(Holds(photoStep, "<input type=\"text\" name=\"PhotoPassword\" value=\"7\">")) << photoStep;
    EXPECT_TRUE(Holds(photoStep,
                      "[" + quilvane::FileUrl(h.Paths().data.Root() + "prof/illustration/illustration07.jpg") + "]"));

    h.Fill({"7"});
    h.Open("prof/prof_edit4.html");
    const std::string editForm = Scratch(h);
    EXPECT_TRUE(Holds(editForm, "value=\"はなこ\""));
    EXPECT_TRUE(Holds(editForm, "value=\"りんご\""));
    // The edit form fills in the answers but never the password.
    EXPECT_FALSE(Holds(editForm, "Tanaka"));

    // A later save time does not change the id: the record stays under 090503PC05.
    h.clock.now = {2026, 12, 18, 8, 0, 0};
    // An empty password field keeps the old password; only the nickname and the last answer
    // change.
    h.Fill({"", "", "はなこ2", "", "よろしく"});
    h.Open("prof/prof_edit5.html");
    const std::vector<std::string> lines = RecordLines("090503PC05");
    EXPECT_EQ(lines[0], "PC01") << "the saving machine becomes the record's computer";
    EXPECT_EQ(lines[1], "prof/illustration/illustration07.jpg");
    EXPECT_TRUE(handset::IsPasswordHashForm(lines[2])) << "a plain-text password is stored hashed";
    EXPECT_TRUE(handset::CheckProfilePassword("Tanaka", lines[2]));
    EXPECT_EQ(lines[3], "はなこ2");
    EXPECT_EQ(lines[4], "");
    EXPECT_EQ(lines[5], "よろしく");
    EXPECT_TRUE(Holds(folder.ReadText("data/prof_html/090503PC05.html"), "よろしく"));
    EXPECT_TRUE(Holds(h.LogRecords().back(), ",プロフ,プロフ編集"));

    // The right ends with the save.
    const std::string saved = Record("090503PC05");
    // A second save without a new check leaves the record byte for byte.
    h.Fill({"", "", "もう一度", "", ""});
    h.Open("prof/prof_edit5.html");
    EXPECT_EQ(Record("090503PC05"), saved);
}

TEST_F(ProfileSite, AHashedPasswordStaysByteForByteOrIsReplacedByANewOne) {
    StoredProfile("090503PC05", handset::HashProfilePassword("old", 2), "はなこ", "りんご");
    auto& h = pc01;
    // The stored hash line, compared exactly after each edit.
    const std::string hashedLine = RecordLines("090503PC05")[2];
    auto editWith = [&](const std::string& oldPassword, const std::string& newPassword) {
        PassPasswordCheck(h, "090503PC05", oldPassword);
        h.Fill({"3"});
        h.Open("prof/prof_edit4.html");
        h.Fill({"", newPassword, "はなこ", "", ""});
        h.Open("prof/prof_edit5.html");
    };
    // An empty new password keeps the hash byte for byte, while the photo number 3 from the photo
    // step is applied.
    editWith("old", "");
    EXPECT_EQ(RecordLines("090503PC05")[2], hashedLine);
    EXPECT_EQ(RecordLines("090503PC05")[1], "prof/illustration/illustration03.jpg");
    // A new password replaces the hash, and the old password no longer passes.
    editWith("old", "new");
    const std::string newLine = RecordLines("090503PC05")[2];
    EXPECT_TRUE(handset::CheckProfilePassword("new", newLine));
    EXPECT_FALSE(handset::CheckProfilePassword("old", newLine));
}

TEST_F(ProfileSite, DeletionRemovesThePageOnly) {
    StoredProfile("090503PC05", "pw", "はなこ", "");
    StoredProfile("100000PC05", "pw", "たろう", "");
    // A view by PC02, which must outlive the deletion.
    folder.WriteBytes("data/prof_counter/090503PC05101010PC02.dat", "\r\n");
    auto& h = pc01;
    // Request only: the list's scratch page is written during the announcement.
    h.Request("prof/prof_deletelist.html");
    const std::string list = Scratch(h);
    EXPECT_TRUE(Holds(list, "<a href=\"" + quilvane::FileUrl(h.Paths().data.Root() + "prof_html/090503PC05") +
                                "prof_delete_password.html\"><b>削除</b></a>"))
        << list;
    EXPECT_FALSE(h.State().navigationBusy) << "the list frees the page server before its page loads";
    // The list's page finishes loading before the handset goes on.
    h.CompleteLast();

    h.Open("prof_html/090503PC05prof_delete_password.html");
    EXPECT_TRUE(Holds(Scratch(h), "action=\"prof_delete2.html\"") && Holds(Scratch(h), " 削除する "));
    // Wrong case: "PW" does not match "pw", so the page stays.
    h.Fill({"PW"});
    h.Open("prof/prof_delete2.html");
    EXPECT_TRUE(folder.Exists("data/prof_html/090503PC05.html"));
    EXPECT_TRUE(Holds(Scratch(h), "パスワードが異なります"));
    h.Fill({"pw"});
    h.Open("prof/prof_delete2.html");
    // On success the browser goes straight to the data folder's prof_delete3.html, not to the
    // scratch page.
    EXPECT_EQ(h.browser.navigations.back(), h.Paths().data.Root() + "prof/prof_delete3.html");
    EXPECT_FALSE(folder.Exists("data/prof_html/090503PC05.html"));
    // Deletion removes only the page; the record and every view file stay.
    EXPECT_TRUE(folder.Exists("data/prof_edit/090503PC05.dat"));
    EXPECT_TRUE(folder.Exists("data/prof_counter/090503PC05.dat"));
    EXPECT_TRUE(folder.Exists("data/prof_counter/090503PC05101010PC02.dat"));

    // The list passes over a profile whose page is gone.
    h.Open("prof/prof_list.html");
    EXPECT_FALSE(Holds(Scratch(h), "はなこ"));
    EXPECT_TRUE(Holds(Scratch(h), "たろう"));
}

TEST_F(ProfileSite, APasswordPageRunsWhileBusyAndPutsTheFormBeforeEveryTable) {
    // A short record, with the page written by hand so that it holds two tables.
    folder.WriteText("data/prof_edit/090503PC05.dat", "PC05\r\np\r\npw\r\nはなこ\r\n");
    folder.WriteText("data/prof_html/090503PC05.html", "<table border=1>a</table><table border=2>b</table>\r\n");
    // The list was asked for and its page has not loaded yet: the page server is busy.
    pc01.Request("prof/prof_list.html");
    ASSERT_TRUE(pc01.State().navigationBusy);
    pc01.Open("prof_html/090503PC05prof_password.html");
    // While busy the password page is still served, but no view is counted or logged.
    EXPECT_TRUE(pc01.LogRecords().empty()) << "no view while busy";
    const std::string page = Scratch(pc01);
    // The form appears before each of the two tables, so splitting on it gives three pieces.
    EXPECT_EQ(fakes::Split(page, "<form method=\"post\" action=\"prof_edit2.html\">").size(), 3u) << page;
    // The page named the profile the handset now works on: its password passes the check.
    pc01.Fill({"pw"});
    pc01.Open("prof/prof_edit2.html");
    EXPECT_TRUE(Holds(Scratch(pc01), "name=\"PhotoPassword\"")) << Scratch(pc01);
}

TEST_F(ProfileSite, TheEditListLinksToThePasswordPagesNewestFirst) {
    StoredProfile("010000PC05", "pw", "はなこ", "");
    pc01.Request("prof/prof_editlist.html");
    // Rows are numbered from 1.
    EXPECT_TRUE(Holds(Scratch(pc01), "<tr><td>1</td>"));
    EXPECT_TRUE(Holds(Scratch(pc01), "<a href=\"" +
                                         quilvane::FileUrl(pc01.Paths().data.Root() + "prof_html/010000PC05") +
                                         "prof_password.html\"><b>再編集</b></a></td></tr>\r\n"));
    EXPECT_FALSE(pc01.State().navigationBusy) << "the list frees the page server before its page loads";
}

TEST_F(ProfileSite, TheMailPhotoFormUsesTheSelectedPhoto) {
    auto& h = pc01;
    h.Open("mail/prof_write.html");
    // Before any mail photo is chosen, the form shows illustration00.
    EXPECT_TRUE(Holds(Scratch(h), "prof/illustration/illustration00.jpg]"));

    // A photo mail from PC02 arrives, and the received-mail screen shows it with its photo.
    folder.WriteBytes("data/mail_photo/PC0193015.jpg", "jpg");
    const quilvane::MailRecord photoMail{
        "PC02", "10.0.0.2", "2026/12/17 9:30:15",
        "PC01", "写真",     "見てね" + std::string(quilvane::kPhotoToken) + "PC0193015.jpg"};
    // The mail log starts with an empty line, then one formatted record whose body ends with the
    // photo token and the file name.
    folder.WriteText("data/mail_box/log_PC01.dat", "\r\n" + quilvane::FormatMailRecord(photoMail) + "\r\n");
    h.program.Shell().MailKeyAction();  // the mail menu
    // Row 0 of the mail menu is the received-mail box.
    h.mailScreen.Select(0);             // "メール受信 Box"
    h.program.Mail().Views().ChooseListRow();
    // Viewing the photo mail selects its photo for the handset.
    ASSERT_TRUE(Holds(h.mailScreen.loadedPhoto, "mail_photo/PC0193015.jpg")) << h.mailScreen.loadedPhoto;
    h.program.Shell().StepBack();  // the mail menu
    h.program.Shell().StepBack();  // the page shown before it

    // The form now shows the mail photo, not the illustration.
    h.Open("mail/prof_write.html");
    EXPECT_TRUE(Holds(Scratch(h), "[" + quilvane::FileUrl(h.Paths().data.Root() + "mail_photo/PC0193015.jpg") + "]"));
    // The profile created from that form wears the photo.
    h.Fill({"", "pw", "写真の人", "", ""});
    h.Open("prof/prof_new3.html");
    // The record stores the photo relative to the data folder.
    EXPECT_EQ(RecordLines("090507PC01")[1], "mail_photo/PC0193015.jpg");
}

// A page left without its record (by a creation that failed, or a clearing between two reads)
// is no profile: every list passes over it rather than failing on every handset.
TEST_F(ProfileSite, APageWithoutItsRecordIsLeftOutOfEveryList) {
    StoredProfile("090503PC05", "pw", "はなこ", "たこやき");
    // A page whose record is absent.
    folder.WriteText("data/prof_html/100000PC05.html", "<html>\r\n");
    // The search case needs a word; "たこ" matches the stored food.
    const struct {
        const char* page;
        std::vector<std::string> fields;
    } cases[] = {{"prof/prof_list.html", {}},
                 {"prof/prof_best.html", {}},
                 {"prof/prof_search2.html", {"たこ"}},
                 {"prof/prof_editlist.html", {}},
                 {"prof/prof_deletelist.html", {}}};
    for (const auto& c : cases) {
        pc01.Fill(c.fields);
        pc01.Open(c.page);
        const std::string page = Scratch(pc01);
        EXPECT_TRUE(Holds(page, "090503PC05")) << c.page << page;
        EXPECT_FALSE(Holds(page, "100000PC05")) << c.page << page;
        // Each list frees the page server although its page is never loaded.
        EXPECT_FALSE(pc01.State().navigationBusy) << c.page;
    }
}

// A page that stays (another program holds it, or it grants no write) is reported instead of
// the deletion notice, and the profile is still listed.
TEST_F(ProfileSite, ADeletionThatLeavesThePageIsReportedAndTheProfileStaysListed) {
    auto& h = pc01;
    const std::string page = "data/prof_html/090503PC05.html";
    // Two ways the page stays: another holder keeps it open for reading, or it is made read-only.
    for (const bool held : {true, false}) {
        StoredProfile("090503PC05", "pw", "はなこ", "");
        std::optional<quilvane::LockedFile> reader;
        if (held)
            reader.emplace(folder.File(page), quilvane::LockedFile::Mode::Read);
        else
            ::chmod((folder / page).c_str(), 0444);
        h.Open("prof_html/090503PC05prof_delete_password.html");
        h.Fill({"pw"});
        const std::size_t sent = h.browser.navigations.size();
        // The store failure reaches the caller as IoError.
        EXPECT_THROW(h.Open("prof/prof_delete2.html"), quilvane::IoError) << held;
        // The deleted notice is not shown.
        EXPECT_EQ(h.browser.navigations.size(), sent) << held;  // no "deleted" notice
        EXPECT_TRUE(folder.Exists(page)) << held;
        // The page server is freed even though the deletion failed.
        EXPECT_FALSE(h.State().navigationBusy) << held;
        // The reader lets go before the list is read.
        reader.reset();
        h.Open("prof/prof_list.html");
        EXPECT_TRUE(Holds(Scratch(h), "はなこ")) << held;
        ::chmod((folder / page).c_str(), 0644);
    }
}

// The record and the page are written before the pupil is told, and only as far as every file
// of the profile takes its new content: a creation or a save that cannot store one of them
// shows the error, never the "created" or "saved" page under it, and leaves the profile's
// files as they were.
TEST_F(ProfileSite, AFailedCreationOrSaveShowsNoSuccessPageAndChangesNothing) {
    auto& h = pc01;
    // Gives a file a second name by hard-linking it to data/elsewhere.dat; a store must fail on
    // such a file.
    const auto secondName = [this](const std::string& file) {
        folder.WriteBytes("data/elsewhere.dat", "\r\n");
        std::filesystem::create_hard_link(folder / "data/elsewhere.dat", folder / file);
    };
    const struct {
        const char* what;
        std::function<void()> plant;
    } creations[] = {
        {"the record folder is a plain file",
         [&] {
             // A plain file where the record folder should be, so no record can be written.
             std::filesystem::remove_all(folder / "data/prof_edit");
             folder.WriteText("data/prof_edit", "");
         }},
        {"the view file has a second name", [&] { secondName("data/prof_counter/090507PC01.dat"); }},
        {"a folder stands where the page goes", [&] { folder.MakeFolder("data/prof_html/090507PC01.html"); }},
    };
    for (const auto& c : creations) {
        // Each case is planted on freshly made folders.
        c.plant();
        h.Fill({"", "pw", "はなこ", "", ""});
        const std::size_t sent = h.browser.navigations.size();
        // Creation throws, sends the browser nowhere, leaves no "created" page behind and logs
        // nothing.
        EXPECT_THROW(h.Open("prof/prof_new3.html"), quilvane::IoError) << c.what;
        EXPECT_EQ(h.browser.navigations.size(), sent) << c.what;
        EXPECT_FALSE(Holds(Scratch(h), "prof_new3")) << c.what;
        EXPECT_TRUE(h.LogRecords().empty()) << c.what;
        // Neither the record nor the page may be left as a regular file.
        EXPECT_FALSE(std::filesystem::is_regular_file(folder / "data/prof_edit/090507PC01.dat")) << c.what;
        EXPECT_FALSE(std::filesystem::is_regular_file(folder / "data/prof_html/090507PC01.html")) << c.what;
        // The view file may exist only as the name planted beside elsewhere.dat: in the two cases
        // without a link neither exists, and in the link case both do.
        EXPECT_EQ(folder.Exists("data/prof_counter/090507PC01.dat"), folder.Exists("data/elsewhere.dat")) << c.what;
        // Clears everything so the next case starts from empty folders.
        for (const char* sub : {"data/prof_html", "data/prof_edit", "data/prof_counter", "data/elsewhere.dat"})
            std::filesystem::remove_all(folder / sub);
        for (const char* sub : {"data/prof_html", "data/prof_edit", "data/prof_counter"}) folder.MakeFolder(sub);
    }

    const struct {
        const char* what;
        std::function<void()> plant;
    } saves[] = {
        {"the view file has a second name", [&] { secondName("data/prof_counter/090503PC05.dat"); }},
        {"a folder stands where the page goes",
         [&] {
             std::filesystem::remove(folder / "data/prof_html/090503PC05.html");
             folder.MakeFolder("data/prof_html/090503PC05.html");
         }},
    };
    for (const auto& c : saves) {
        StoredProfile("090503PC05", "pw", "はなこ", "");
        PassPasswordCheck(h, "090503PC05", "pw");
        // Removed first because create_hard_link fails where the name already exists; in the
        // folder case the view file simply stays missing.
        std::filesystem::remove(folder / "data/prof_counter/090503PC05.dat");
        c.plant();
        const std::string record = Record("090503PC05");
        // In the folder case no page file stands, so only the record is compared.
        const bool pageStands = std::filesystem::is_regular_file(folder / "data/prof_html/090503PC05.html");
        const std::string page = pageStands ? folder.ReadBytes("data/prof_html/090503PC05.html") : "";
        h.Fill({"", "", "はなこ2", "", ""});
        const std::size_t sent = h.browser.navigations.size();
        const std::size_t logged = h.LogRecords().size();
        EXPECT_THROW(h.Open("prof/prof_edit5.html"), quilvane::IoError) << c.what;
        EXPECT_EQ(h.browser.navigations.size(), sent) << c.what;
        EXPECT_FALSE(Holds(Scratch(h), "prof_edit5")) << c.what;
        EXPECT_EQ(h.LogRecords().size(), logged) << c.what;
        EXPECT_EQ(Record("090503PC05"), record) << c.what;
        if (pageStands) {
            EXPECT_EQ(folder.ReadBytes("data/prof_html/090503PC05.html"), page) << c.what;
        }
        // Clears the page and the link so the next StoredProfile writes afresh.
        for (const char* file : {"data/prof_html/090503PC05.html", "data/elsewhere.dat"})
            std::filesystem::remove_all(folder / file);
    }
}

}  // namespace
