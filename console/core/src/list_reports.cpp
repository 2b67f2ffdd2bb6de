#include "console/list_reports.h"

#include <array>

#include "console/record_lines.h"
#include "quilvane/cp932.h"
#include "quilvane/file_search.h"
#include "quilvane/text_file.h"
#include "quilvane/text_util.h"

namespace console {

namespace {

using quilvane::kBodyLineBreak;
using quilvane::kPhotoToken;

// Writes one row piece by piece into the page.
class RowWriter {
public:
    RowWriter(quilvane::PageWriter& page, std::string_view opening, long number) : page_(page) {
        page_.Cp932(opening);
        page_.Number(number);
    }
    RowWriter& Cell(std::string_view utf8) {
        page_.Cp932("</td><td>");
        page_.Text(utf8);
        return *this;
    }
    RowWriter& Escaped(std::string_view utf8) {
        page_.Cp932("</td><td>");
        page_.Escaped(utf8);
        return *this;
    }
    void End() { page_.Cp932("</td></tr>\r\n"); }

private:
    quilvane::PageWriter& page_;
};

// The first four fields of an activity record and the rest.
struct ActivityFields {
    std::string_view computer, ip, dateTime, action, detail;
    explicit ActivityFields(std::string_view line) {
        RecordCutter cut(line, kCommaSeparator);
        computer = cut.Next();
        ip = cut.Next();
        dateTime = cut.Next();
        action = cut.Next();
        detail = cut.Rest();
    }
};

// The fortune actions in their column order.
constexpr std::array<std::string_view, 5> kFortuneActions = {"姓名占い", "星座占い", "メルアド占い", "電話番号占い",
                                                               "相性占い"};

// The same in code page 932, compared with the action field as it stands in the file
// (a comma is never part of a double-byte character, so the fields cut alike).
const std::array<std::string, 5>& FortuneActionsCp932() {
    static const std::array<std::string, 5> actions = [] {
        std::array<std::string, 5> a;
        for (std::size_t k = 0; k < a.size(); ++k) a[k] = quilvane::ToCp932(kFortuneActions[k]);
        return a;
    }();
    return actions;
}

std::size_t FortuneColumns(ListReport report) { return report == ListReport::FortuneFour ? 4 : 5; }

// The fortune kind of an activity line (either encoding), or `columns` when it is none shown.
template <class Actions>
std::size_t FortuneKind(std::string_view action, const Actions& actions, std::size_t columns) {
    for (std::size_t k = 0; k < columns; ++k)
        if (action == actions[k]) return k;
    return columns;
}

struct ReportShape {
    std::string_view separator;
    std::string_view opening;
    int columns;  // N included
};

ReportShape ShapeOf(ListReport report) {
    switch (report) {
        case ListReport::Activity: return {kCommaSeparator, "<tr bgcolor=\"#ccffff\"><td>", 5};
        case ListReport::FortuneFour: return {kCommaSeparator, "<tr bgcolor=\"#ccffff\"><td>", 8};
        case ListReport::FortuneFive: return {kCommaSeparator, "<tr bgcolor=\"#ffddee\"><td>", 9};
        case ListReport::Board: return {kRecordSeparator, "<tr bgcolor=\"#ddffdd\"><td>", 6};
        case ListReport::SentMail: return {kRecordSeparator, "<tr bgcolor=\"#ffeebb\"><td>", 6};
        case ListReport::SpamList: return {kRecordSeparator, "<tr><td>", 4};
    }
    return {};
}

}  // namespace

ListRows::ListRows(ListReport report, quilvane::PageWriter& page) : report_(report), page_(page) {}

bool ListRows::Shows(std::string_view line) const {
    // The separators are ASCII and begin with a byte that never ends a double-byte
    // character, so their first occurrence in the file's bytes is the one in its text.
    const auto at = line.find(ShapeOf(report_).separator);
    if (at == std::string_view::npos || at == 0) return false;
    if (report_ != ListReport::FortuneFour && report_ != ListReport::FortuneFive) return true;
    const std::size_t columns = FortuneColumns(report_);
    return FortuneKind(ActivityFields(line).action, FortuneActionsCp932(), columns) < columns;
}

void ListRows::Line(std::string_view cp932Line) {
    if (!Shows(cp932Line)) return;
    if (shown_ == kMaxReportRows) {
        ++hidden_;
        return;
    }
    ++shown_;
    Row(quilvane::FromCp932(cp932Line));
}

void ListRows::Row(std::string_view line) {
    const ReportShape shape = ShapeOf(report_);
    switch (report_) {
        case ListReport::Activity: {
            const ActivityFields f(line);
            RowWriter(page_, shape.opening, shown_).Escaped(f.ip).Escaped(f.computer).Escaped(f.dateTime).Escaped(f.action).End();
            return;
        }
        case ListReport::FortuneFour:
        case ListReport::FortuneFive: {
            const ActivityFields f(line);
            const std::size_t columns = FortuneColumns(report_);
            const std::size_t kind = FortuneKind(f.action, kFortuneActions, columns);
            RowWriter row(page_, shape.opening, shown_);
            row.Escaped(f.ip).Escaped(f.computer).Escaped(f.dateTime);
            for (std::size_t k = 0; k < columns; ++k) k == kind ? row.Escaped(f.detail) : row.Cell("");
            row.End();
            return;
        }
        case ListReport::Board: {
            RecordCutter cut(line, kRecordSeparator);
            const auto computer = cut.Next();
            const auto ip = cut.Next();
            const auto dateTime = cut.Next();
            const auto name = cut.Next();
            RowWriter(page_, shape.opening, shown_)
                .Escaped(ip)
                .Escaped(computer)
                .Escaped(dateTime)
                .Escaped(name)
                .Escaped(cut.Rest())
                .End();
            return;
        }
        case ListReport::SentMail: {
            RecordCutter cut(line, kRecordSeparator);
            const auto sender = cut.Next();
            cut.Next();  // the sender's address is not shown
            const auto dateTime = cut.Next();
            const auto recipient = cut.Next();
            const auto subject = cut.Next();
            RowWriter(page_, shape.opening, shown_)
                .Escaped(dateTime)
                .Escaped(sender)
                .Escaped(recipient)
                .Escaped(subject)
                .Cell(SentMailBodyCell(cut.Rest()))
                .End();
            return;
        }
        case ListReport::SpamList: page_.Text(SpamListRow(static_cast<int>(shown_), line)); return;
    }
}

void ListRows::Finish() {
    if (hidden_ > 0) page_.Text(HiddenRowsRow(hidden_, ShapeOf(report_).columns));
}

void WriteListReport(ListReport report, const ConsoleFolders& folders, quilvane::PageWriter& page) {
    struct Source {
        std::string folder;
        const char* pattern;
    };
    const Source source = [&]() -> Source {
        switch (report) {
            case ListReport::Board: return {folders.dataDir + "bbs/", "bbsData.dat"};
            case ListReport::SentMail: return {folders.dataDir + "mail_log/", "log*.dat"};
            case ListReport::SpamList: return {folders.pageDir, "spam_Mail.txt"};
            default: return {folders.dataDir + "log/", "log*.dat"};
        }
    }();
    ListRows rows(report, page);
    for (const std::string& name : quilvane::FindFiles(source.folder, source.pattern))
        quilvane::ForEachCp932Line(source.folder + name, [&rows](std::string_view line) { rows.Line(line); });
    rows.Finish();
}

std::string HiddenRowsRow(long hidden, int columns) {
    return "<tr><td colspan=\"" + std::to_string(columns) + "\">ほかに" + std::to_string(hidden) +
           "件あります（表示は最初の" + std::to_string(kMaxReportRows) +
           "件までです）。「履歴の消去」で記録を空にできます。</td></tr>\r\n";
}

std::string SentMailBodyCell(std::string_view body) {
    // Escaping first, so the inserted break is markup and a typed "<br>" stays text.
    auto message = [](std::string_view text) {
        return quilvane::ReplacedAll(quilvane::EscapeHtml(text), kBodyLineBreak, "<br>");
    };
    const auto at = body.find(kPhotoToken);
    if (at == std::string_view::npos) return message(body);
    return "<img src=\"../../mail_photo/" + quilvane::EscapeHtml(body.substr(at + kPhotoToken.size())) +
           "\" border=\"0\" align=\"middle\">" + message(body.substr(0, at));
}

std::string SpamListRow(int number, std::string_view line) {
    RecordCutter cut(line, kRecordSeparator);
    const auto title = cut.Next();
    const auto subject = cut.Next();
    return "<tr><td>" + std::to_string(number) + "</td><td>" + std::string(title) + "</td><td>" +
           std::string(subject) + "</td><td>" + std::string(cut.Rest()) + "</td></tr>\r\n";
}

}  // namespace console
