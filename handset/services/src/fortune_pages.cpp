/*
 * Serves the five fortune pages. Each handler starts its template and sets fortuneSubject_ from
 * the form, then either puts placeholder texts for an empty input or lets ShowFortune fill the
 * page. ShowFortune turns the subject's checksum into a line number of the message file, so one
 * subject always gets the same line of an unchanged file. The compatibility page leaves the
 * subject aside and builds its rows from both names. Every handler shows its page first and logs
 * what was typed after.
 */
#include "services/fortune_pages.h"

#include "quilvane/action_vocabulary.h"
#include "quilvane/page_markers.h"
#include "quilvane/text_file.h"
#include "quilvane/text_util.h"
#include "services/fortune_text.h"

namespace handset {

namespace {

namespace v = quilvane::vocabulary;

using quilvane::kContentMarker;
using quilvane::kNameMarker;

// The fortune texts, one per line; a subject's checksum picks one of the first 85.
constexpr const char* kFortuneMessageFile = "fortune/message.txt";
constexpr int kFortuneMessageCount = 85;

// A typed text goes into the one-line log record with its line breaks as blanks.
void LogFortune(PageContext& ctx, const char* action, const std::string& typed) {
    ctx.Log(action, quilvane::FlattenLineBreaks(typed));
}

}  // namespace

Fortunes::Fortunes(const HandsetPaths& paths) : paths_(paths) {}

void Fortunes::Register(PageServer& server) {
    // Being static, these can be used in the lambdas below without a capture; the last two texts
    // fill the page when the field is empty.
    static constexpr OneTextFortune kName{"fortune/fortune12.html", v::kNameFortune, "名なし",
                                          "<br>名前を入れてください<br>"};
    static constexpr OneTextFortune kMailAddress{"fortune/fortune32.html", v::kMailAddressFortune, "メルアドなし",
                                                 "<br>メルアドを入れてください<br>"};
    static constexpr OneTextFortune kPhoneNumber{"fortune/fortune42.html", v::kPhoneNumberFortune, "なし",
                                                 "<br>電話番号を入れてください<br>"};
    // The lambdas capture this, so the Fortunes object has to outlive the server's actions.
    server.SetAction(ActionPage::Fortune12, [this](PageContext& c) { ShowOneTextFortune(c, kName); });
    server.SetAction(ActionPage::Fortune22, [this](PageContext& c) { ShowBirthdayFortune(c); });
    server.SetAction(ActionPage::Fortune32, [this](PageContext& c) { ShowOneTextFortune(c, kMailAddress); });
    server.SetAction(ActionPage::Fortune42, [this](PageContext& c) { ShowOneTextFortune(c, kPhoneNumber); });
    server.SetAction(ActionPage::Fortune52, [this](PageContext& c) { ShowCompatibilityFortune(c); });
}

// Reads the file from its start on each call, counting lines from 1; a number past the last line
// or below 1 leaves the result empty.
std::string Fortunes::FortuneMessage(std::int64_t n) const {
    std::string message;
    std::int64_t number = 0;
    quilvane::ForEachLine(paths_.Data(kFortuneMessageFile), quilvane::FileKind::Text, [&](const std::string& line) {
        if (++number == n) message = line;
    });
    return message;
}

void Fortunes::ShowFortune(PageContext& ctx, quilvane::FilledPage& page) {
    if (!fortuneSubject_.empty()) {
        const std::int64_t n = FortuneChecksum(fortuneSubject_) % kFortuneMessageCount + 1;
        // The subject is escaped, but the message line goes into the page as the file holds it.
        page.Put(kNameMarker, quilvane::EscapeHtml(fortuneSubject_));
        page.Put(kContentMarker, "<br>" + FortuneMessage(n) + "<br>");
    }
    ctx.ShowScratchPage(page, PageArea::Fortune);
}

void Fortunes::ShowOneTextFortune(PageContext& ctx, const OneTextFortune& fortune) {
    quilvane::FilledPage page = ctx.StartPage(fortune.relativeTemplate);
    fortuneSubject_ = ctx.ReadFormField(0);
    // With an empty field ShowFortune puts nothing, so these placeholder texts stay in the page.
    if (fortuneSubject_.empty()) page.Put(kNameMarker, fortune.emptyName).Put(kContentMarker, fortune.emptyContent);
    ShowFortune(ctx, page);
    LogFortune(ctx, fortune.action, fortuneSubject_);
}

void Fortunes::ShowBirthdayFortune(PageContext& ctx) {
    quilvane::FilledPage page = ctx.StartPage("fortune/fortune22.html");
    const std::string month = BirthdayPart(ctx.ReadFormField(0));
    const std::string day = BirthdayPart(ctx.ReadFormField(1));
    // Month and day are joined as digits: "03" and "21" give 321, inside the おひつじ座 range 321 to
    // 420; text that is no number gives 0.
    const int monthDay = MonthDayNumber(month, day);
    fortuneSubject_ = ZodiacSign(monthDay);
    if (monthDay == 0) page.Put(kNameMarker, "？？？").Put(kContentMarker, "<br>誕生日を入れてください<br>");
    ShowFortune(ctx, page);
    LogFortune(ctx, v::kBirthdayFortune, month + "月" + day + "日");
}

void Fortunes::ShowCompatibilityFortune(PageContext& ctx) {
    quilvane::FilledPage page = ctx.StartPage("fortune/fortune52.html");
    const std::string first = TrimBlanks(ctx.ReadFormField(0));
    const std::string second = TrimBlanks(ctx.ReadFormField(1));
    // Only two blank names count as missing; with one blank name the rows are still computed from
    // the other.
    if (first.empty() && second.empty()) {
        page.Put(kNameMarker, "「？」さんと「？」さんとの相性").Put(kContentMarker, "<br>名前を入れてください<br>");
    } else {
        page.Put(kNameMarker,
                 "「" + quilvane::EscapeHtml(first) + "」さんと「" + quilvane::EscapeHtml(second) + "」さんとの相性");
        page.Put(kContentMarker, "<br>" + CompatibilityRows(first, second) + "<br>");
    }
    ctx.ShowScratchPage(page, PageArea::Fortune);
    LogFortune(ctx, v::kCompatibilityFortune, first + "、" + second);
}

}  // namespace handset
