#include <algorithm>
#include <cstddef>
#include <optional>

#include "console/answer_reports.h"
#include "quilvane/cp932.h"
#include "quilvane/data_layout.h"
#include "quilvane/listed_files.h"
#include "quilvane/paths.h"
#include "quilvane/text_file.h"
#include "quilvane/text_util.h"
#include "quilvane/view_count.h"

namespace console {

namespace {

// The stored password (answer 0, line 3) is never shown, whatever form it is stored in.
constexpr const char* kPasswordMask = "********";
constexpr std::size_t kPasswordLine = 2;
// The console's own columns before the answers: count, computer, picture.
constexpr int kLeadingColumns = 3;

// The heading row: the console's three columns, then every question label as it stands in
// the question file (the system's own data; a file without lines gives one empty cell).
std::string HeadingRow(const std::vector<std::string>& questions) {
    std::string row = "<tr><td>回数</td><td>コンピュータ名</td><td>画像</td>";
    if (questions.empty()) row += "<td></td>";
    for (const std::string& question : questions) row += "<td>" + question + "</td>";
    return row + "</tr>";
}

// One profile's row from its record: view count, author, picture, then every answer.
void AppendProfileRow(std::string& out, std::size_t viewCount, quilvane::PagePictures& pictures,
                      const std::vector<std::string>& record) {
    auto line = [&](std::size_t i) { return i < record.size() ? record[i] : std::string(); };
    out += "<tr bgcolor=\"#ddffdd\"><td>" + std::to_string(viewCount) + "</td>";
    out += "<td>" + quilvane::EscapeHtml(line(0)) + "</td>";
    // The picture by its full path in the data folder; a stored "\" separates too. A line that
    // leads out of the folder, or to anything but a regular file, shows no picture.
    const std::optional<std::string>& picture = pictures.Url(line(1));
    out += picture ? "<td><img src=\"" + quilvane::EscapeHtml(*picture) + "\" border=\"0\"></td>" : "<td></td>";
    for (std::size_t i = 2; i < record.size(); ++i)
        out += "<td>" + (i == kPasswordLine ? std::string(kPasswordMask) : quilvane::EscapeHtml(record[i])) + "</td>";
    out += "</tr>";
}

}  // namespace

std::string ProfilesContent(ReportContext& context) {
    namespace layout = quilvane::layout;
    const quilvane::DataFolder& data = context.state.folders.data;
    quilvane::ListedFiles listed;
    // Opened once: every record of the class is read from it.
    const quilvane::HeldFolder recordFolder(data.At(layout::kProfileRecords));
    const std::vector<std::string> profiles = listed.List(recordFolder, layout::kProfileRecordPattern);
    if (profiles.empty()) return listed.NoteRow(kLeadingColumns);

    // Every view count in one pass over the counter folder's names.
    std::vector<std::string> ids;
    ids.reserve(profiles.size());
    for (const std::string& name : profiles) ids.push_back(quilvane::ReplacedAll(name, ".dat", ""));
    const std::vector<std::size_t> viewCounts = quilvane::CountNamesContaining(
        ids, listed.ListInAnyOrder(data.At(layout::kProfileViews), layout::kProfileViewPattern));

    const std::vector<std::string> questions =
        quilvane::ReadLines(data.At(layout::kProfileQuestionFile), quilvane::FileKind::Text);
    std::string out = HeadingRow(questions);
    // The reverse of the search order; no line breaks between the rows.
    quilvane::PagePictures pictures(data);
    // A record gone since the listing is no row; one that cannot be taken is named below.
    for (std::size_t k = profiles.size(); k-- > 0;) {
        const std::optional<std::string> bytes = listed.Read(recordFolder, profiles[k], quilvane::FileKind::Records);
        if (!bytes) continue;
        std::vector<std::string> record;
        std::size_t shown = 0;  // a row shows every line of the record
        quilvane::ForEachLineIn(*bytes, [&](std::string_view line) {
            record.push_back(quilvane::FromCp932(line));
            shown += record.back().size();
        });
        if (!listed.Fits(out.size(), quilvane::RowBound(shown))) {
            listed.NotShown(k + 1);
            break;
        }
        AppendProfileRow(out, viewCounts[k], pictures, record);
    }
    return out + listed.NoteRow(kLeadingColumns + static_cast<int>(std::max<std::size_t>(questions.size(), 1)));
}

}  // namespace console
