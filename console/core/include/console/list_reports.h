#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "console/console_folders.h"
#include "quilvane/page_writer.h"

namespace console {

// The six list reports. Each reads its files once and writes its rows straight into the page.
// Every row: opening, N, then "</td><td>" + each cell, then "</td></tr>" CR LF. Text from the
// handsets' files is escaped; the spam list is the console's own data and goes in as it is.
enum class ListReport {  // in this order in the reports' table
    Activity,     // "admin2.html": every activity record: N, IP, computer, date-time, action
    FortuneFour,  // "admin4.html": fortune entries of four kinds, the detail in its kind's column
    FortuneFive,  // "admin41.html": the same with the compatibility fortune
    Board,        // "admin6.html": every board post: N, IP, computer, date-time, name, message
    SentMail,     // "admin8.html": every sent mail: N, date-time, sender, recipient, subject, body
    SpamList,     // "admin81.html": the numbered spam list: number, title, subject, body
};

// A report page shows at most this many rows: a
// browser cannot show a table of a year's records, and the teacher needs the first ones.
inline constexpr long kMaxReportRows = 10001;

// Turns the lines of a report's files, fed in file order, into rows on the page: the lines
// its loader keeps (separator at the second character or later) that the report shows, the
// first kMaxReportRows of them numbered as the report numbers them; the others are counted,
// and Finish() ends the table with one row saying how many were not shown.
class ListRows {
public:
    ListRows(ListReport report, quilvane::PageWriter& page);
    // One line as it stands in the file (code page 932, no line break).
    void Line(std::string_view cp932Line);
    void Finish();

private:
    bool Shows(std::string_view cp932Line) const;

    ListReport report_;
    quilvane::PageWriter& page_;
    long shown_ = 0;
    long hidden_ = 0;
};

// Writes the report's rows from its files: the activity logs, the board store, the sent-mail
// logs or the spam list of `folders`.
void WriteListReport(ListReport report, const ConsoleFolders& folders, quilvane::PageWriter& page);

// The rows a report makes of these lines (UTF-8, in file order, as its files hold them), as
// UTF-8 text: the rows without a page, for checks of the rows alone.
std::string ListReportRows(ListReport report, const std::vector<std::string>& lines);

// The row that ends a table whose rows did not all fit (UTF-8, CR LF), spanning its columns.
std::string HiddenRowsRow(long hidden, int columns);

// A mail body (code page 932) as a cell: a photo mail shows its picture before the message;
// "{BR}" breaks lines.
void WriteSentMailBodyCell(quilvane::PageWriter& page, std::string_view body);

// One spam-list row with its number (also what "admin82.html" shows for the chosen mail).
std::string SpamListRow(int number, std::string_view line);

}  // namespace console
