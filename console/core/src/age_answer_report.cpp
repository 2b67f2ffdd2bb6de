#include "console/answer_reports.h"
#include "console/record_lines.h"
#include "quilvane/action_vocabulary.h"
#include "quilvane/data_layout.h"

namespace console {

namespace {

namespace v = quilvane::vocabulary;

// x of t scaled to `scale` (x / t * scale) and rounded to the nearest whole number, halves to
// the even neighbour (12.5 gives 12, 37.5 gives 38). Exact in integers: a share such as 23 of
// 40 (57.5 %) is a half, which floating point would see just below it.
std::string Scaled(long x, long t, long scale) {
    const long long product = static_cast<long long>(x) * scale;
    long long whole = product / t;
    const long long twiceRest = 2 * (product % t);
    if (twiceRest > t || (twiceRest == t && whole % 2 != 0)) ++whole;
    return std::to_string(whole);
}

// The two bars: the larger group's bar holds its count and share in black; the smaller
// group's is an empty coloured cell followed by its count and share in white. A tie draws
// the no bar as the larger.
std::string Bars(long yes, long no) {
    const long total = yes + no;
    const bool yesLarger = yes > no;
    std::string out;
    out += "<table border=\"0\" width=\"100%\" height=\"70\">";
    out += "<tr><td width=\"20%\" ><h1>１８歳以上<br>はい</h1></td>";
    out += "<td width=\"";
    out += Scaled(yes, total, 80);
    out += yesLarger ? "%\" bgcolor=\"#ffccdd\"><h1><font color=\"#000000\">"
                     : "%\" bgcolor=\"#ffccdd\"></td><td><h1><font color=\"#ffffff\">";
    out += std::to_string(yes);
    out += "回（";
    out += Scaled(yes, total, 100);
    out += "%）</font><h1></td>";
    out += yesLarger ? "<td></td></tr></table><br>" : "</tr></table><br>";

    out += "<table border=\"0\" width=\"100%\" height=\"70\"><tr>";
    out += "<td width=\"20%\" ><h1><br>いいえ</h1></td>";
    out += "<td width=\"";
    out += Scaled(no, total, 80);
    out += yesLarger ? "%\" bgcolor=\"#ccffff\"></td><td><br><h1><font color=\"#ffffff\">"
                     : "%\" bgcolor=\"#ccffff\"><br><h1><font color=\"#000000\">";
    out += std::to_string(no);
    out += "回（";
    out += Scaled(no, total, 100);
    out += "%）</font><h1></td>";
    out += yesLarger ? "</tr></table>" : "</td><td></tr></table>";
    return out;
}

}  // namespace

std::string AgeAnswersContent(ReportContext& context) {
    long yes = 0, no = 0;
    // Counted as the logs are read: nothing of a year's logs is kept.
    const quilvane::DataPath logs = context.state.folders.data.At(quilvane::layout::kActivityLogs);
    quilvane::ListedFiles listed;
    ForEachKeptLine(listed, logs, quilvane::layout::kMachineFilePattern, kCommaSeparator, [&](const std::string& line) {
        RecordCutter cut(line, kCommaSeparator);
        cut.Next();
        cut.Next();
        cut.Next();
        if (cut.Next() != v::kAdultSite) return;
        // Only the exact answer counts as yes; anything else the site logged is a no.
        (cut.Rest() == v::kAnswerYes ? yes : no) += 1;
    });
    const long total = yes + no;
    // What the counts leave out follows them, the page having no table.
    if (total == 0) return "<h1>　だれもクリックしていません</h1><br><br>" + listed.NoteParagraph();
    return "<h1>　" + std::to_string(total) + "回クリックされました</h1><br><br>" + Bars(yes, no) +
           listed.NoteParagraph();
}

}  // namespace console
