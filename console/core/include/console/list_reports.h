#pragma once
#include <string>
#include <string_view>

#include "console/console_folders.h"
#include "quilvane/page_writer.h"

namespace console {

// The six list reports. Each reads its files once and writes its rows straight into the page.
// Every row: opening, N, then "</td><td>" + each cell, then "</td></tr>" CR LF. Text from the
// handsets' files is escaped; the spam list is the console's own data and goes in as it is.
enum class ListReport {  // in this order in the reports' table
    Activity,            // "admin2.html": every activity record: N, IP, computer, date-time, action
    FortuneFour,         // "admin4.html": fortune entries of four kinds, the detail in its kind's column
    FortuneFive,         // "admin41.html": the same with the compatibility fortune
    Board,               // "admin6.html": every board post: N, IP, computer, date-time, name, message
    SentMail,            // "admin8.html": every sent mail: N, date-time, sender, recipient, subject, body
    SpamList,            // "admin81.html": the numbered spam list: number, title, subject, body
};

// Writes the report's rows from its files: the activity logs, the board store, the sent-mail
// logs or the spam list of `folders`, in file order. The rows are the lines kept by the
// report's separator ("," or "#c#" at the second character or later) that the report shows;
// a page shows the first 10,001 of them, numbered, and then one row spanning the columns that
// says how many more there are; so does a page whose rows fill quilvane::kLargestPage. A
// pupil's file that cannot be read is passed over, and the last row says what was left out
// (quilvane::ListedFiles); the console's own spam list fails. In a sent mail's body a photo
// mail shows its picture before the message and "{BR}" breaks lines.
void WriteListReport(ListReport report, const ConsoleFolders& folders, quilvane::PageWriter& page);

// One spam-list row with its number (also what "admin82.html" shows for the chosen mail).
std::string SpamListRow(int number, std::string_view line);

}  // namespace console
