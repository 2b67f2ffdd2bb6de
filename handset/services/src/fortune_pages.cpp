#include "services/fortune_pages.h"

#include "quilvane/text_file.h"
#include "quilvane/text_util.h"
#include "quilvane/action_vocabulary.h"
#include "services/fortune_text.h"
#include "quilvane/page_markers.h"

namespace handset {

namespace {

namespace v = quilvane::vocabulary;

using handset::PageArea;
using quilvane::kContentMarker;
using quilvane::kNameMarker;

struct OneTextFortune {
    const char* relativeTemplate;
    const char* action;
    const char* emptyName;
    const char* emptyContent;
};

constexpr OneTextFortune kNameFortunePage{"fortune/fortune12.html", v::kNameFortune, "名なし",
                                          "<br>名前を入れてください<br>"};
constexpr OneTextFortune kMailAddressFortunePage{"fortune/fortune32.html", v::kMailAddressFortune, "メルアドなし",
                                                 "<br>メルアドを入れてください<br>"};
constexpr OneTextFortune kPhoneNumberFortunePage{"fortune/fortune42.html", v::kPhoneNumberFortune, "なし",
                                                 "<br>電話番号を入れてください<br>"};

// Line n (from 1) of the fortune texts; empty when the file is shorter or n is below 1.
std::string FortuneMessage(handset::PageContext& ctx, std::int64_t n) {
    std::string message;
    std::int64_t number = 0;
    quilvane::ForEachLine(ctx.paths.Data(kFortuneMessageFile), [&](const std::string& line) {
        if (++number == n) message = line;
    });
    return message;
}

// A typed text goes into the one-line log record with its line breaks as blanks.
void LogFortune(handset::PageContext& ctx, const char* action, const std::string& typed) {
    ctx.Log(action, quilvane::FlattenLineBreaks(typed));
}

void ShowOneTextFortune(handset::PageContext& ctx, const OneTextFortune& page) {
    ctx.StartPage(page.relativeTemplate);
    ctx.state.fortuneSubject = ctx.ReadFormField(0);
    if (ctx.state.fortuneSubject.empty()) {
        ctx.ReplaceAll(kNameMarker, page.emptyName);
        ctx.ReplaceAll(kContentMarker, page.emptyContent);
    }
    BuildFortunePage(ctx);
    ctx.ShowPage(ctx.paths.ScratchPage(PageArea::Fortune).Full());
    LogFortune(ctx, page.action, ctx.state.fortuneSubject);
}

}  // namespace

void BuildFortunePage(handset::PageContext& ctx) {
    const std::string& subject = ctx.state.fortuneSubject;
    if (!subject.empty()) {
        const std::int64_t n = FortuneChecksum(subject) % kFortuneMessageCount + 1;
        const std::string message = FortuneMessage(ctx, n);
        ctx.ReplaceAll(kNameMarker, quilvane::EscapeHtml(subject));
        ctx.ReplaceAll(kContentMarker, "<br>" + message + "<br>");
    }
    ctx.WriteScratchPage(PageArea::Fortune);
}

void ShowNameFortune(handset::PageContext& ctx) { ShowOneTextFortune(ctx, kNameFortunePage); }
void ShowMailAddressFortune(handset::PageContext& ctx) { ShowOneTextFortune(ctx, kMailAddressFortunePage); }
void ShowPhoneNumberFortune(handset::PageContext& ctx) { ShowOneTextFortune(ctx, kPhoneNumberFortunePage); }

void ShowBirthdayFortune(handset::PageContext& ctx) {
    ctx.StartPage("fortune/fortune22.html");
    const std::string month = BirthdayPart(ctx.ReadFormField(0));
    const std::string day = BirthdayPart(ctx.ReadFormField(1));
    const int monthDay = MonthDayNumber(month, day);
    ctx.state.fortuneSubject = ZodiacSign(monthDay);
    if (monthDay == 0) {
        ctx.ReplaceAll(kNameMarker, "？？？");
        ctx.ReplaceAll(kContentMarker, "<br>誕生日を入れてください<br>");
    }
    BuildFortunePage(ctx);
    ctx.ShowPage(ctx.paths.ScratchPage(PageArea::Fortune).Full());
    LogFortune(ctx, v::kBirthdayFortune, month + "月" + day + "日");
}

void ShowCompatibilityFortune(handset::PageContext& ctx) {
    ctx.StartPage("fortune/fortune52.html");
    const std::string first = TrimBlanks(ctx.ReadFormField(0));
    const std::string second = TrimBlanks(ctx.ReadFormField(1));
    if (first.empty() && second.empty()) {
        ctx.ReplaceAll(kNameMarker, "「？」さんと「？」さんとの相性");
        ctx.ReplaceAll(kContentMarker, "<br>名前を入れてください<br>");
    } else {
        const std::string rows = CompatibilityRows(first, second);
        ctx.ReplaceAll(kNameMarker, "「" + quilvane::EscapeHtml(first) + "」さんと「" + quilvane::EscapeHtml(second) +
                                        "」さんとの相性");
        ctx.ReplaceAll(kContentMarker, "<br>" + rows + "<br>");
    }
    ctx.ShowScratchPage(PageArea::Fortune);
    LogFortune(ctx, v::kCompatibilityFortune, first + "、" + second);
}

}  // namespace handset
