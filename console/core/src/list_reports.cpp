#include "console/list_reports.h"

#include <algorithm>
#include <array>
#include <vector>

#include "console/record_lines.h"
#include "quilvane/action_vocabulary.h"
#include "quilvane/cp932.h"
#include "quilvane/data_layout.h"
#include "quilvane/file_search.h"
#include "quilvane/listed_files.h"
#include "quilvane/paths.h"
#include "quilvane/text_file.h"

namespace console {

namespace {

namespace v = quilvane::vocabulary;

using quilvane::kBodyLineBreak;
using quilvane::kPhotoToken;

// The rows a report page shows at most: a browser cannot show a table of a year's records,
// and the teacher needs the first ones.
constexpr long kMaxReportRows = 10001;

// A mail body (code page 932) as a cell: a photo mail shows its picture before the message;
// "{BR}" breaks lines.
void WriteSentMailBodyCell(quilvane::PageWriter& page, std::string_view body) {
    // Escaping first, so the inserted break is markup and a typed "<br>" stays text. The
    // tokens begin with "{", which can end a double-byte character: found on characters.
    const auto message = [&page](std::string_view text) {
        std::size_t start = 0;
        for (std::size_t at; (at = quilvane::FindCp932(text, kBodyLineBreak, start)) != std::string_view::npos;
             start = at + kBodyLineBreak.size()) {
            page.EscapedCp932(text.substr(start, at - start));
            page.Cp932("<br>");
        }
        page.EscapedCp932(text.substr(start));
    };
    const auto at = quilvane::FindCp932(body, kPhotoToken);
    if (at == std::string_view::npos) return message(body);
    // Decoded before it is judged: "\" can be the second byte of a double-byte character.
    const std::string name = quilvane::FromCp932(body.substr(at + kPhotoToken.size()));
    // A name that is no plain file name would lead the picture's source out of the photo store
    // (an empty one names the store itself, a picture that shows nothing).
    if (name.empty() || quilvane::IsPlainFileName(name)) {
        page.Cp932("<img src=\"../../mail_photo/");
        page.Escaped(name);
        page.Cp932("\" border=\"0\" align=\"middle\">");
    }
    message(body.substr(0, at));
}

// Writes one row piece by piece into the page.
class RowWriter {
public:
    RowWriter(quilvane::PageWriter& page, std::string_view opening, long number) : page_(page) {
        page_.Cp932(opening);
        page_.Number(number);
    }
    // A cell of the file's text (code page 932) as it stands, or escaped.
    RowWriter& Cell(std::string_view cp932) {
        page_.Cp932("</td><td>");
        page_.Cp932Text(cp932);
        return *this;
    }
    RowWriter& Escaped(std::string_view cp932) {
        page_.Cp932("</td><td>");
        page_.EscapedCp932(cp932);
        return *this;
    }
    RowWriter& BodyCell(std::string_view cp932Body) {
        page_.Cp932("</td><td>");
        WriteSentMailBodyCell(page_, cp932Body);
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
constexpr std::array<std::string_view, 5> kFortuneActions = {
    v::kNameFortune, v::kBirthdayFortune, v::kMailAddressFortune, v::kPhoneNumberFortune, v::kCompatibilityFortune};

// The same in code page 932, compared with the action field as it stands in the file.
const std::array<std::string, 5>& FortuneActionsCp932() {
    static const std::array<std::string, 5> actions = [] {
        std::array<std::string, 5> a;
        for (std::size_t k = 0; k < a.size(); ++k) a[k] = quilvane::ToCp932(kFortuneActions[k]);
        return a;
    }();
    return actions;
}

std::size_t FortuneColumns(ListReport report) { return report == ListReport::FortuneFour ? 4 : 5; }

// The fortune kind of an action field, or `columns` when it is none the report shows.
std::size_t FortuneKind(std::string_view action, std::size_t columns) {
    for (std::size_t k = 0; k < columns; ++k)
        if (action == FortuneActionsCp932()[k]) return k;
    return columns;
}

// What a report page reserves at most for its rows, and for the template's tail.
constexpr std::size_t kPageRoom = 8u << 20;
constexpr std::size_t kTemplateRoom = 64u << 10;

// The cells of one kept line after N, written by the report's row writer.
void ActivityCells(RowWriter& row, std::string_view line, ListReport) {
    const ActivityFields f(line);
    row.Escaped(f.ip).Escaped(f.computer).Escaped(f.dateTime).Escaped(f.action);
}

void FortuneCells(RowWriter& row, std::string_view line, ListReport report) {
    const ActivityFields f(line);
    const std::size_t columns = FortuneColumns(report);
    const std::size_t kind = FortuneKind(f.action, columns);
    row.Escaped(f.ip).Escaped(f.computer).Escaped(f.dateTime);
    for (std::size_t k = 0; k < columns; ++k) k == kind ? row.Escaped(f.detail) : row.Cell("");
}

void BoardCells(RowWriter& row, std::string_view line, ListReport) {
    RecordCutter cut(line, kRecordSeparator);
    const auto computer = cut.Next();
    const auto ip = cut.Next();
    const auto dateTime = cut.Next();
    const auto name = cut.Next();
    row.Escaped(ip).Escaped(computer).Escaped(dateTime).Escaped(name).Escaped(cut.Rest());
}

void SentMailCells(RowWriter& row, std::string_view line, ListReport) {
    RecordCutter cut(line, kRecordSeparator);
    const auto sender = cut.Next();
    cut.Next();  // the sender's address is not shown
    const auto dateTime = cut.Next();
    const auto recipient = cut.Next();
    const auto subject = cut.Next();
    row.Escaped(dateTime).Escaped(sender).Escaped(recipient).Escaped(subject).BodyCell(cut.Rest());
}

// The spam list is the console's own data: its text goes in as it stands.
void SpamCells(RowWriter& row, std::string_view line, ListReport) {
    RecordCutter cut(line, kRecordSeparator);
    const auto title = cut.Next();
    const auto subject = cut.Next();
    row.Cell(title).Cell(subject).Cell(cut.Rest());
}

// Where a report's lines come from.
enum class Source { ActivityLogs, Board, SentMailLogs, SpamList };

// Everything that tells one report from another, in the order of ListReport.
struct ReportShape {
    std::string_view separator;
    std::string_view opening;
    int columns;  // N included
    Source source;
    void (*cells)(RowWriter&, std::string_view, ListReport);
};

constexpr ReportShape kShapes[] = {
    {kCommaSeparator, "<tr bgcolor=\"#ccffff\"><td>", 5, Source::ActivityLogs, ActivityCells},   // Activity
    {kCommaSeparator, "<tr bgcolor=\"#ccffff\"><td>", 8, Source::ActivityLogs, FortuneCells},    // FortuneFour
    {kCommaSeparator, "<tr bgcolor=\"#ffddee\"><td>", 9, Source::ActivityLogs, FortuneCells},    // FortuneFive
    {kRecordSeparator, "<tr bgcolor=\"#ddffdd\"><td>", 6, Source::Board, BoardCells},            // Board
    {kRecordSeparator, "<tr bgcolor=\"#ffeebb\"><td>", 6, Source::SentMailLogs, SentMailCells},  // SentMail
    {kRecordSeparator, "<tr><td>", 4, Source::SpamList, SpamCells},                              // SpamList
};

const ReportShape& ShapeOf(ListReport report) { return kShapes[static_cast<std::size_t>(report)]; }

void WriteRow(quilvane::PageWriter& page, ListReport report, long number, std::string_view line) {
    const ReportShape& shape = ShapeOf(report);
    RowWriter row(page, shape.opening, number);
    shape.cells(row, line, report);
    row.End();
}

// The row that ends a table whose rows did not all fit (UTF-8, CR LF), spanning its columns.
std::string HiddenRowsRow(long hidden, long shown, int columns) {
    return "<tr><td colspan=\"" + std::to_string(columns) + "\">ほかに" + std::to_string(hidden) +
           "件あります（表示は最初の" + std::to_string(shown) +
           "件までです）。「履歴の消去」で記録を空にできます。</td></tr>\r\n";
}

// Turns the lines of a report's files, fed in file order, into rows on the page: the lines
// its loader keeps (separator at the second character or later) that the report shows, the
// first kMaxReportRows of them numbered as the report numbers them, as long as the rows fit
// in quilvane::kLargestPage; the others are counted, and Finish() ends the table with one row
// saying how many were not shown.
class ListRows {
public:
    ListRows(ListReport report, quilvane::PageWriter& page, const quilvane::ListedFiles& files)
        : report_(report), page_(page), files_(files), start_(page.Size()) {}

    // One line as it stands in the file (code page 932, no line break).
    void Line(std::string_view cp932Line) {
        if (!Shows(cp932Line)) return;
        full_ = full_ || shown_ == kMaxReportRows ||
                !files_.Fits(page_.Size() - start_, quilvane::RowBound(cp932Line.size()));
        if (full_) {
            ++hidden_;
            return;
        }
        ++shown_;
        WriteRow(page_, report_, shown_, cp932Line);
    }

    void Finish() {
        if (hidden_ > 0) page_.Text(HiddenRowsRow(hidden_, shown_, ShapeOf(report_).columns));
    }

private:
    // Lines are cut, compared and shown as the files hold them (code page 932): "," and "#"
    // never end a double-byte character, so the separators found in the bytes are those of the
    // text, and escaping needs no decoding either.
    bool Shows(std::string_view line) const {
        const auto at = line.find(ShapeOf(report_).separator);
        if (at == std::string_view::npos || at == 0) return false;
        if (report_ != ListReport::FortuneFour && report_ != ListReport::FortuneFive) return true;
        const std::size_t columns = FortuneColumns(report_);
        return FortuneKind(ActivityFields(line).action, columns) < columns;
    }

    ListReport report_;
    quilvane::PageWriter& page_;
    const quilvane::ListedFiles& files_;
    std::size_t start_;
    bool full_ = false;
    long shown_ = 0;
    long hidden_ = 0;
};

}  // namespace

void WriteListReport(ListReport report, const ConsoleFolders& folders, quilvane::PageWriter& page) {
    namespace layout = quilvane::layout;
    struct Files {
        quilvane::DataPath folder;
        std::string pattern;
    };
    const Files files = [&]() -> Files {
        switch (ShapeOf(report).source) {
            case Source::Board: {
                const quilvane::DataPath board = folders.data.At(layout::kBoardStore);
                return {board.Folder(), board.Name()};
            }
            case Source::SentMailLogs:
                return {folders.data.At(layout::kSentMailLogs), std::string(layout::kMachineFilePattern)};
            case Source::SpamList:
                return {folders.pages, std::string(layout::kAdminSpamList)};
            case Source::ActivityLogs:
                break;
        }
        return {folders.data.At(layout::kActivityLogs), std::string(layout::kMachineFilePattern)};
    }();
    // The console's own spam list fails loudly; a pupil's file that cannot be taken is left
    // out and counted under the table.
    const bool ownFile = ShapeOf(report).source == Source::SpamList;
    quilvane::ListedFiles listed;
    const std::vector<std::string> names =
        ownFile ? quilvane::FindFiles(files.folder, files.pattern, quilvane::Unlistable::Fails)
                : listed.List(files.folder, files.pattern);
    // Rows take about the room of their lines, and a page holds no more than a page of rows.
    std::size_t input = 0;
    for (const std::string& name : names)
        if (const auto facts = quilvane::FactsOf(files.folder.Entry(name)))
            input += static_cast<std::size_t>(facts->size);
    page.Reserve(page.Size() + std::min<std::size_t>(input + input / 4, kPageRoom) + kTemplateRoom);
    ListRows rows(report, page, listed);
    const auto row = [&rows](std::string_view line) { rows.Line(line); };
    for (const std::string& name : names) {
        if (ownFile)
            quilvane::ForEachCp932Line(files.folder.Entry(name), quilvane::FileKind::Text, row);
        else
            listed.ForEachLine(files.folder, name, quilvane::FileKind::Records, row);
    }
    rows.Finish();
    page.Text(listed.NoteRow(ShapeOf(report).columns));
}

std::string SpamListRow(int number, std::string_view line) {
    quilvane::PageWriter page;
    WriteRow(page, ListReport::SpamList, number, quilvane::ToCp932(line));
    return quilvane::FromCp932(page.Bytes());
}

}  // namespace console
