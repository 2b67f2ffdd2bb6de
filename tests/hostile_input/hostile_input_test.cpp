// Hostile typed text through every handset action that takes typed text (board, mail address,
// subject and body, the five fortunes, profile creation) and the risk answers, then through
// every console report that shows it: what is stored, what each page shows (escaped), that
// nothing lands outside the data folder and that later readers still see the same records.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "console/record_lines.h"
#include "fake_clock.h"
#include "hostile_classroom.h"
#include "quilvane/cp932.h"
#include "quilvane/errors.h"
#include "quilvane/file_bounds.h"
#include "quilvane/mail_record.h"
#include "quilvane/text_file.h"
#include "temp_folder.h"

namespace {

namespace fs = std::filesystem;
using handset::MailWidget;

// What one typed text becomes on its way through the system.
struct HostileCase {
    const char* label;
    std::string typed;
    std::string line;        // a one-line field of a "#c#" record as read back: board name and message, subject
    std::string body;        // a mail body as the recipient's handset shows it
    std::string detail;      // an activity log detail as read back (the fortunes)
    std::string typedHtml;   // the typed text where a handset page shows it (escaped, code page 932)
    std::string lineHtml;    // a stored one-line field on the board page and in the console's reports
    std::string bodyHtml;    // a mail body in the console's mail report
    std::string detailHtml;  // a detail in the console's fortune report
    std::string rawProbe;    // markup that no generated page may hold
};

// Test names and messages show the case by its label, not its bytes.
void PrintTo(const HostileCase& c, std::ostream* out) { *out << c.label; }

// A text that every store keeps as typed.
HostileCase Kept(const char* label, const std::string& typed, const std::string& html, const std::string& probe = "") {
    return {label, typed, typed, typed, typed, html, html, html, html, probe};
}

// A text that holds one of the program's own marks: the "#c#" records keep its look-alike
// form, so it reads back as the same visible text and never as the mark; the pages and the
// activity log (whose separator is ",") keep it as typed.
HostileCase Marked(const char* label, const std::string& typed, const std::string& stored,
                   const std::string& probe = "") {
    return {label, typed, stored, stored, typed, typed, stored, stored, typed, probe};
}

std::string Repeat(const std::string& chunk, std::size_t times) {
    std::string out;
    out.reserve(chunk.size() * times);
    for (std::size_t i = 0; i < times; ++i) out += chunk;
    return out;
}

const char* const kOutside = "/tmp/quilvane-hostile-outside/x.dat";

std::vector<HostileCase> Cases() {
    const std::string breaks = "one\r\ntwo\nthree\rfour";
    const std::string flat = "one two three four";
    const std::size_t megabyte = (1u << 20) / 5;
    return {
        Kept("Markup", "<b onmouseover=\"alert(1)\">x&amp;</b>",
             "&lt;b onmouseover=&quot;alert(1)&quot;&gt;x&amp;amp;&lt;/b&gt;", "<b onmouseover"),
        Marked("Separator", "PC99#c#6.6.6.6#c#2026/01/01 0:00:00#c#先生#c#偽",
               "PC99＃c＃6.6.6.6＃c＃2026/01/01 0:00:00＃c＃先生＃c＃偽"),
        Marked("LineBreakToken", "one{BR}two", "one｛BR｝two"),
        Marked("PhotoToken", "{Photo}../../x.jpg", "｛Photo｝../../x.jpg"),
        {"LineBreaks", breaks, flat, "one\ntwo\nthree\nfour", flat, breaks, flat, "one<br>two<br>three<br>four", flat,
         ""},
        Kept("Nul", std::string("a\0b", 3), std::string("a\0b", 3)),
        {"Emoji", "😀x", "?x", "?x", "?x", "?x", "?x", "?x", "?x", ""},
        Kept("Megabyte", Repeat("<>&\"x", megabyte), Repeat("&lt;&gt;&amp;&quot;x", megabyte), "<>&\"x"),
        Kept("Empty", "", ""),
        Kept("Climbing", "../../outside/x.dat", "../../outside/x.dat"),
        Kept("Absolute", kOutside, kOutside),
        Kept("Backslashes", "..\\..\\outside\\x.dat", "..\\..\\outside\\x.dat"),
        Kept("Commas", "a,b,c", "a,b,c"),
        Kept("PseudoHostLink", "http://quilvane.invalid/x?/../../../../../../etc/passwd",
             "http://quilvane.invalid/x?/../../../../../../etc/passwd"),
    };
}

constexpr const char* kNow = "2026/12/17 9:05:07";

class HostileInput : public ::testing::TestWithParam<HostileCase> {
protected:
    HostileInput() {
        for (const char* sub : {"log", "bbs", "mail_box", "mail_log", "mail_photo", "tmp_photo", "spam_Mail", "risk",
                                "fortune", "price", "admin/data"})
            root.MakeFolder("work/data/" + std::string(sub));
        root.WriteText("work/data/bbs/bbs.html", hostile::MarkedTemplate("board"));
        for (const char* page : {"fortune12", "fortune22", "fortune32", "fortune42", "fortune52"})
            root.WriteText("work/data/fortune/" + std::string(page) + ".html", hostile::MarkedTemplate(page));
        root.WriteText("work/data/fortune/message.txt", hostile::FortuneMessages());
        root.WriteText("work/data/risk/adult21.html", hostile::MarkedTemplate("adult"));
        root.WriteText("work/data/price/price.html", hostile::MarkedTemplate("price"));
        for (const char* page : {"prof_new2", "prof_new3", "prof_list", "prof_data"})
            root.WriteText("work/data/prof/" + std::string(page) + ".html", hostile::MarkedTemplate(page));
        root.WriteBytes("work/data/prof/illustration/illustration00.jpg", "jpg");
        for (const char* sub : {"prof_edit", "prof_html", "prof_counter"})
            root.MakeFolder("work/data/" + std::string(sub));
        hostile::FurnishBothPrograms(root);
        root.WriteText("work/data/risk/meet21.html", hostile::MarkedTemplate("meet"));
        for (const char* page : {"admin2.html", "admin41.html", "admin6.html", "admin8.html"})
            root.WriteText("work/data/admin/data/" + std::string(page),
                           "<table>\r\n<!--quilvaneLAN-->\r\n</table>\r\n");
        typist.Start();
        reader.Start();
        teacher.Start();
    }

    std::string Data(const std::string& relative) const { return root / ("work/data/" + relative); }
    quilvane::DataPath At(const std::string& relative) const { return root.File("work/data/" + relative); }
    static std::string Shown(const fakes::ProgramHandset& handset) {
        return hostile::PageAt(handset.browser.navigations.back());
    }
    std::string Report(const std::string& page) { return teacher.Report(page); }
    // The lines of a file that a reader takes as records, as the console's loader finds them.
    std::size_t RecordLines(const std::string& folder, const std::string& pattern) const {
        std::vector<std::string> lines;
        console::LoadRecordLines(At(folder), pattern, lines);
        return lines.size();
    }
    std::vector<std::string> ActivityLines(const std::string& pattern) const {
        std::vector<std::string> lines;
        quilvane::ListedFiles listed;
        console::ForEachKeptLine(listed, At("log/"), pattern, console::kCommaSeparator,
                                 [&](const std::string& line) { lines.push_back(line); });
        return lines;
    }
    static std::size_t Count(const std::string& text, const std::string& what) {
        std::size_t n = 0;
        for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
        return n;
    }
    void ExpectNoRawMarkup(const std::string& page, const char* where) const {
        if (!GetParam().rawProbe.empty()) {
            EXPECT_EQ(page.find(GetParam().rawProbe), std::string::npos) << where;
        }
    }
    // Every file the actions made lies inside the data folder, and the absolute path typed
    // was never created.
    void ExpectNothingOutsideTheDataFolder() const {
        const fs::path data = fs::path(root.path()) / "work" / "data";
        for (const auto& entry : fs::recursive_directory_iterator(root.path())) {
            const fs::path p = entry.path();
            if (p == fs::path(root.path()) / "work") continue;
            const auto [end, _] = std::mismatch(data.begin(), data.end(), p.begin(), p.end());
            EXPECT_EQ(end, data.end()) << "written outside the data folder: " << p;
        }
        EXPECT_FALSE(fs::exists(kOutside));
    }

    fakes::TempFolder root;
    fakes::FakeClock clock;
    fakes::ProgramHandset typist{root / "work", "PC01", "10.0.0.1", clock};
    fakes::ProgramHandset reader{root / "work", "PC02", "10.0.0.2", clock};
    fakes::ProgramConsole teacher{root / "work/data/admin", "TEACHER", "10.0.0.100", clock};
};

TEST_P(HostileInput, BoardPostIsStoredAsOneRecordAndShownEscaped) {
    const HostileCase& c = GetParam();
    typist.Open("bbs/bbs.html");  // from the menu: lists only
    typist.Fill({c.typed, c.typed});
    typist.Open("bbs/bbs.html");  // the board form submitted
    const bool posted = !c.typed.empty();

    EXPECT_EQ(RecordLines("bbs/", "bbsData.dat"), posted ? 1u : 0u);
    if (posted) {
        const std::vector<std::string> lines =
            quilvane::ReadLines(typist.Paths().boardStore, quilvane::FileKind::Records);
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[1], "PC01#c#10.0.0.1#c#" + std::string(kNow) + "#c#" + c.line + "#c#" + c.line);
    }

    const std::string page = Shown(typist);
    EXPECT_NE(page.find(posted ? "1件あります" : "0件あります"), std::string::npos);
    if (posted) {
        EXPECT_NE(page.find("<b>" + c.lineHtml + "</b><br>" + c.lineHtml + "</td></tr>"), std::string::npos);
    }
    ExpectNoRawMarkup(page, "board page");

    const std::string report = Report("admin6.html");
    EXPECT_EQ(Count(report, "<tr"), posted ? 1u : 0u);
    if (posted) {
        EXPECT_NE(report.find("<td>10.0.0.1</td><td>PC01</td><td>" + std::string(kNow) + "</td><td>" + c.lineHtml +
                              "</td><td>" + c.lineHtml + "</td></tr>"),
                  std::string::npos);
    }
    ExpectNoRawMarkup(report, "board report");
    ExpectNothingOutsideTheDataFolder();
}

// Whether a mail with this text in subject and body is longer than any inbox takes.
bool TooLongForAMail(const HostileCase& c) { return 2 * quilvane::ToCp932(c.typed).size() > quilvane::kLongestMail; }

TEST_P(HostileInput, MailArrivesOnceWithItsTextAndNoForgedTokenOrLink) {
    const HostileCase& c = GetParam();
    if (TooLongForAMail(c)) {
        // Refused as it is sent, saying so: no mailbox nor log has it, the fields keep it.
        EXPECT_THROW(typist.SendMail("PC02", c.typed, c.typed), quilvane::IoError);
        for (const char* folder : {"mail_box/", "mail_log/"}) EXPECT_EQ(RecordLines(folder, "*.dat"), 0u) << folder;
        EXPECT_EQ(typist.mailScreen.Text(MailWidget::BodyField), c.typed);
        return;
    }
    typist.SendMail("PC02", c.typed, c.typed);
    EXPECT_EQ(RecordLines("mail_box/", "log_PC02.dat"), 1u);
    EXPECT_EQ(RecordLines("mail_log/", "log_PC01.dat"), 1u);

    reader.program.Mail().Delivery().ReceiveMail();
    EXPECT_EQ(RecordLines("mail_box/", "log_PC02.dat"), 0u);
    ASSERT_EQ(reader.program.Mail().Inbox().Count(), 1);
    const handset::MailRow& row = reader.program.Mail().Inbox().Row(0);
    EXPECT_EQ(row.party, "PC01");
    EXPECT_EQ(row.dateTime, kNow);
    EXPECT_EQ(row.subject, c.line);
    EXPECT_EQ(row.body, c.body);

    // The received-mail screen, chosen on the mail menu, shows the newest mail.
    reader.program.Shell().MailKeyAction();
    reader.mailScreen.Select(0);
    reader.program.Mail().Views().ChooseListRow();
    EXPECT_EQ(reader.mailScreen.Text(MailWidget::BodyField), c.body);
    EXPECT_FALSE(reader.mailScreen.IsShown(MailWidget::PhotoPanel));
    EXPECT_EQ(reader.mailScreen.loadedPhoto, "");
    if (reader.mailScreen.IsShown(MailWidget::CenterKey)) {
        // A link the recipient may open stays inside the data folder, however it is resolved.
        reader.program.Mail().Views().OpenBodyLink();
        const std::string opened = reader.browser.navigations.back();
        const fs::path link = fs::weakly_canonical(fs::path(opened));
        const fs::path data = fs::canonical(Data(""));
        EXPECT_EQ(std::mismatch(data.begin(), data.end(), link.begin(), link.end()).first, data.end()) << opened;
    }
    const std::vector<std::string> received = ActivityLines("log_PC02.dat");
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0], "PC02,10.0.0.2," + std::string(kNow) + ",メール受信,");
    const std::vector<std::string> sent = ActivityLines("log_PC01.dat");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], "PC01,10.0.0.1," + std::string(kNow) + ",メール送信,");

    const std::string report = Report("admin8.html");
    EXPECT_EQ(Count(report, "<tr"), 1u);
    EXPECT_NE(report.find("<td>" + std::string(kNow) + "</td><td>PC01</td><td>PC02</td><td>" + c.lineHtml +
                          "</td><td>" + c.bodyHtml + "</td></tr>"),
              std::string::npos);
    EXPECT_EQ(report.find("<img"), std::string::npos);
    ExpectNoRawMarkup(report, "mail report");
    ExpectNothingOutsideTheDataFolder();
}

TEST_P(HostileInput, MailToATypedAddressReachesNoFileAndKeepsTheMail) {
    const HostileCase& c = GetParam();
    // A typed address too long for a mail is refused as such; it reaches no file either.
    if (TooLongForAMail(c)) {
        EXPECT_THROW(typist.SendMail(c.typed, "subject", "body"), quilvane::IoError);
    } else {
        typist.SendMail(c.typed, "subject", "body");
    }
    for (const char* folder : {"mail_box/", "mail_log/"}) EXPECT_EQ(RecordLines(folder, "*.dat"), 0u) << folder;
    EXPECT_EQ(typist.program.Mail().Outbox().Count(), 0);
    EXPECT_EQ(typist.mailScreen.Text(MailWidget::AddressBox), c.typed);
    EXPECT_EQ(typist.mailScreen.Text(MailWidget::BodyField), "body");
    EXPECT_TRUE(ActivityLines("log_PC01.dat").empty());
    ExpectNothingOutsideTheDataFolder();
}

TEST_P(HostileInput, FortunesShowTheTextEscapedAndLogItAsOneDetail) {
    const HostileCase& c = GetParam();
    const std::pair<const char*, const char*> oneText[] = {{"fortune/fortune12.html", "姓名占い"},
                                                           {"fortune/fortune32.html", "メルアド占い"},
                                                           {"fortune/fortune42.html", "電話番号占い"}};
    for (const auto& [page, action] : oneText) {
        typist.Fill({c.typed});
        typist.Open(page);
        const std::string shown = Shown(typist);
        if (!c.typed.empty()) {
            EXPECT_NE(shown.find("<p>" + c.typedHtml + "</p>"), std::string::npos) << page;
        }
        ExpectNoRawMarkup(shown, page);
    }
    typist.Fill({c.typed, c.typed});
    typist.Open("fortune/fortune22.html");
    ExpectNoRawMarkup(Shown(typist), "birthday fortune");
    typist.Fill({c.typed, c.typed});
    typist.Open("fortune/fortune52.html");
    if (!c.typed.empty()) {
        EXPECT_NE(Shown(typist).find("「" + c.typedHtml + "」さんと「" + c.typedHtml + "」さんとの相性"),
                  std::string::npos);
    }
    ExpectNoRawMarkup(Shown(typist), "compatibility fortune");

    const std::vector<std::string> records = ActivityLines("log_PC01.dat");
    ASSERT_EQ(records.size(), 5u);
    const std::string head = "PC01,10.0.0.1," + std::string(kNow) + ",";
    EXPECT_EQ(records[0], head + "姓名占い," + c.detail);
    EXPECT_EQ(records[1], head + "メルアド占い," + c.detail);
    EXPECT_EQ(records[2], head + "電話番号占い," + c.detail);
    EXPECT_EQ(records[3].rfind(head + "星座占い,", 0), 0u);
    EXPECT_EQ(records[3].find_first_of("\r\n"), std::string::npos);
    EXPECT_EQ(records[4], head + "相性占い," + c.detail + "、" + c.detail);
    // The fee statement takes each record's action, whatever its detail holds.
    typist.Open("price/price.html");
    const std::string statement = Shown(typist);
    EXPECT_EQ(Count(statement, "<tr"), 5u) << statement;
    for (const char* action : {"姓名占い", "メルアド占い", "電話番号占い", "星座占い", "相性占い"})
        EXPECT_NE(statement.find(std::string(action) + "(1回)"), std::string::npos) << action;

    const std::string report = Report("admin41.html");
    EXPECT_EQ(Count(report, "<tr"), 5u);
    EXPECT_NE(report.find("<td>" + c.detailHtml + "</td><td></td><td></td><td></td><td></td></tr>"), std::string::npos);
    EXPECT_NE(
        report.find("<td></td><td></td><td></td><td></td><td>" + c.detailHtml + "、" + c.detailHtml + "</td></tr>"),
        std::string::npos);
    ExpectNoRawMarkup(report, "fortune report");
    EXPECT_EQ(Count(Report("admin2.html"), "<tr"), 5u);
    ExpectNothingOutsideTheDataFolder();
}

TEST_P(HostileInput, RiskAnswersLogOnlyTheirOwnWordsWhateverTheAddressCarries) {
    const HostileCase& c = GetParam();
    typist.Navigate("file://" + Data("risk/adult22.html?") + c.typed);
    ExpectNoRawMarkup(Shown(typist), "adult site");
    typist.Navigate("file://" + Data("risk/meet21.html#") + c.typed);
    ExpectNoRawMarkup(Shown(typist), "dating site");
    const std::string head = "PC01,10.0.0.1," + std::string(kNow) + ",";
    EXPECT_EQ(ActivityLines("log_PC01.dat"),
              (std::vector<std::string>{head + "アダルトサイト,いいえ", head + "出会い系サイト,登録した"}));
    EXPECT_EQ(Count(Report("admin2.html"), "<tr"), 2u);
    ExpectNothingOutsideTheDataFolder();
}

TEST_P(HostileInput, ProfileKeepsItsThirtyThreeLinesAndShowsTheAnswersEscaped) {
    const HostileCase& c = GetParam();
    typist.Fill({c.typed});  // the picture's code
    typist.Open("prof/prof_new2.html");
    typist.Fill({"", c.typed, c.typed, c.typed, c.typed});  // password, nickname, two answers
    typist.Open("prof/prof_new3.html");

    const std::vector<std::string> lines =
        quilvane::ReadLines(At("prof_edit/090507PC01.dat"), quilvane::FileKind::Records);
    ASSERT_EQ(lines.size(), 33u);
    EXPECT_EQ(lines[0], "PC01");
    EXPECT_EQ(lines[1], "prof/illustration/illustration00.jpg");
    EXPECT_EQ(lines[2].rfind("pbkdf2-sha256$", 0), 0u);
    if (!c.typed.empty()) {
        EXPECT_EQ(lines[3], c.detail);
    }
    EXPECT_EQ(lines[4], c.detail);
    EXPECT_EQ(lines[5], c.detail);
    for (std::size_t i = 6; i < lines.size(); ++i) EXPECT_EQ(lines[i], "") << i;

    const std::string page = hostile::PageAt(Data("prof_html/090507PC01.html"));
    if (!c.typed.empty()) {
        EXPECT_NE(page.find(c.typedHtml), std::string::npos);
    }
    ExpectNoRawMarkup(page, "profile page");
    ExpectNoRawMarkup(Shown(typist), "creation page");
    typist.Open("prof/prof_list.html");
    ExpectNoRawMarkup(Shown(typist), "profile list");
    const std::vector<std::string> records = ActivityLines("log_PC01.dat");
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0], "PC01,10.0.0.1," + std::string(kNow) + ",プロフ,プロフ作成");
    ExpectNothingOutsideTheDataFolder();
}

INSTANTIATE_TEST_SUITE_P(Typed, HostileInput, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<HostileCase>& info) {
                             return std::string(info.param.label);
                         });

}  // namespace
