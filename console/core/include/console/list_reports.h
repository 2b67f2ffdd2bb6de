#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace console {

// The table rows of the six list reports, built from the lines their loaders collected.
// Every row: opening, N, then "</td><td>" + each cell, then "</td></tr>" CR LF. Text from the
// handsets' files is escaped; the spam list is the console's own data and goes in as it is.

// "admin2.html": every activity record: N, IP, computer, date-time, action.
std::string ActivityRows(const std::vector<std::string>& lines);

// "admin4.html" (four kinds) and "admin41.html" (five kinds): fortune entries, the detail in
// the column of its kind; N counts the rows shown.
enum class FortuneKinds { Four, Five };
std::string FortuneRows(const std::vector<std::string>& lines, FortuneKinds kinds);

// "admin6.html": every board post: N, IP, computer, date-time, name, message.
std::string BoardRows(const std::vector<std::string>& lines);

// "admin8.html": every sent mail: N, date-time, sender, recipient, subject, body cell.
std::string SentMailRows(const std::vector<std::string>& lines);
// A mail body as a cell: a photo mail shows its picture before the message; "{BR}" breaks lines.
std::string SentMailBodyCell(std::string_view body);

// "admin81.html": the numbered spam list: number, title, subject, body.
std::string SpamListRows(const std::vector<std::string>& lines);
// One spam-list row with its number (also what "admin82.html" shows for the chosen mail).
std::string SpamListRow(int number, std::string_view line);

}  // namespace console
