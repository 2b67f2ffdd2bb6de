#include "services/board.h"

#include <array>
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "quilvane/errors.h"
#include "quilvane/paths.h"
#include "quilvane/text_file.h"
#include "quilvane/text_util.h"
#include "quilvane/action_vocabulary.h"
#include "quilvane/page_markers.h"
#include "quilvane/page_writer.h"
#include "quilvane/record_format.h"

namespace handset {

namespace {

const char* RowHead(std::size_t n) {
    switch (n % 3) {
        case 1:
            return "<tr bgcolor=\"#ffff99\">";
        case 2:
            return "<tr bgcolor=\"#ffffcc\">";
        default:
            return "<tr bgcolor=\"#ffff66\">";
    }
}

// The page being left as a file path, without query or fragment. A file URL drops them before
// decoding, so a "#" or "?" encoded in a folder's name stays part of the path.
std::string LocationPath(const std::string& location) {
    std::string path = quilvane::PathFromFileUrl(location);
    if (location.rfind("file://", 0) == 0) return path;
    const std::size_t cut = path.find_first_of("?#");
    if (cut != std::string::npos) path.erase(cut);
    return path;
}

// One line of the class board's store: computer, IP address, date-time, name, message.
struct BoardPost {
    std::string computer;
    std::string address;
    std::string dateTime;
    std::string name;
    std::string message;
};

// The stored line. Line breaks in the typed name and message become blanks, so a post stays
// one record and cannot forge another; an empty name is stored as "なし".
std::string FormatBoardPost(const BoardPost& post) {
    // Name and message are typed: a separator typed into them stays text.
    const std::string name =
        post.name.empty() ? "なし" : quilvane::DefuseTokens(quilvane::FlattenLineBreaks(post.name));
    const std::string separator(quilvane::kRecordSeparator);
    return post.computer + separator + post.address + separator + post.dateTime + separator + name + separator +
           quilvane::DefuseTokens(quilvane::FlattenLineBreaks(post.message));
}

// Reading rule: the first four separators end computer, address, date-time and name; the
// message is the rest, separators included. A field the line lacks is empty.
using BoardPostFields = std::array<std::string_view, 5>;
BoardPostFields CutBoardPost(std::string_view line) {
    constexpr std::string_view separator = quilvane::kRecordSeparator;
    BoardPostFields fields;
    std::size_t start = 0;
    for (std::size_t k = 0; k < 4; ++k) {
        const std::size_t end = line.find(separator, start);
        if (end == std::string_view::npos) {
            fields[k] = line.substr(start);
            return fields;
        }
        fields[k] = line.substr(start, end - start);
        start = end + separator.size();
    }
    fields[4] = line.substr(start);
    return fields;
}

// The table row of post number n (from 1, in file order), ending in CR LF; typed text escaped.
// Name and message are taken as the store holds them (code page 932).
void WriteBoardRow(quilvane::PageWriter& page, std::size_t n, std::string_view name, std::string_view message) {
    page.Cp932(RowHead(n));
    page.Cp932("<td><font size=\"2\" color=\"#888888\">No");
    page.Number(static_cast<long long>(n));
    page.Text("\u3000</font><b>");
    page.EscapedCp932(name);
    page.Cp932("</b><br>");
    page.EscapedCp932(message);
    page.Cp932("</td></tr>\r\n");
}

// The store read once: its posts (lines holding the separator, in file order) as parts of
// its bytes, and their rows newest first.
class BoardStoreView {
public:
    explicit BoardStoreView(const quilvane::DataPath& boardStore);
    BoardStoreView(const BoardStoreView&) = delete;
    BoardStoreView& operator=(const BoardStoreView&) = delete;

    std::size_t Count() const { return posts_.size(); }
    void WriteRows(quilvane::PageWriter& page) const;

private:
    std::string bytes_;
    std::vector<std::string_view> posts_;
};

BoardStoreView::BoardStoreView(const quilvane::DataPath& boardStore)
    : bytes_(quilvane::ReadBytes(boardStore, quilvane::FileKind::Records)) {
    // The posts are cut and escaped as the store holds them ("#" and the escaped characters
    // are never part of a double-byte character).
    quilvane::ForEachLineIn(bytes_, [this](std::string_view line) {
        if (line.find(quilvane::kRecordSeparator) != std::string_view::npos) posts_.push_back(line);
    });
}

void BoardStoreView::WriteRows(quilvane::PageWriter& page) const {
    page.Reserve(page.Size() + bytes_.size() + bytes_.size() / 2 + (64u << 10));  // rows take about their posts' room
    for (std::size_t n = posts_.size(); n > 0; --n) {
        const BoardPostFields f = CutBoardPost(posts_[n - 1]);
        WriteBoardRow(page, n, f[3], f[4]);
    }
}

}  // namespace

ClassBoard::ClassBoard(const HandsetPaths& paths) : paths_(paths) {}

void ClassBoard::Register(PageServer& server) {
    server.SetAction(ActionPage::Board, [this](PageContext& c) { Show(c); });
    // The students' menu ends the board's round: the next visit only lists.
    server.WhenCompleted("index.html", [this] { boardFormShown_ = false; });
}

// Only a form on this handset's own board page feeds a post: a phone number typed into a
// fortune form must never reach the class board.
bool ClassBoard::LeavingOwnBoardPage(PageContext& ctx) const {
    const std::string scratch = paths_.ScratchPage(PageArea::Board).Full();
    const std::string leaving = LocationPath(ctx.CurrentLocation());
    if (leaving.empty()) return false;
    if (quilvane::ToSlashes(leaving) == scratch) return true;
    std::error_code error;
    return std::filesystem::equivalent(leaving, scratch, error) && !error;
}

void ClassBoard::PostFromBoardForm(PageContext& ctx) {
    const std::string name = ctx.ReadFormField(0);
    const std::string message = ctx.ReadFormField(1);
    if (name.empty() && message.empty()) return;
    const BoardPost post{ctx.ComputerName(), ctx.LocalIpAddress(), quilvane::FormatDateTime(ctx.Now()), name, message};
    const std::string line = FormatBoardPost(post);
    try {
        quilvane::AppendLine(paths_.boardStore, line);
    } catch (const quilvane::LinkRefused&) {
        // A board with a second name (a hard link a pupil made) takes no post: a new empty board
        // takes its place rather than leave the class without one. A symbolic link stays
        // refused by the append below.
        quilvane::ReplaceSecondNamed(paths_.boardStore, quilvane::FileKind::Records,
                                     [](const std::string&, bool) { return std::string("\r\n"); });
        quilvane::AppendLine(paths_.boardStore, line);
    }
}

void ClassBoard::Show(PageContext& ctx) {
    if (boardFormShown_ && LeavingOwnBoardPage(ctx)) PostFromBoardForm(ctx);
    boardFormShown_ = true;
    const BoardStoreView store(paths_.boardStore);
    quilvane::FilledPage page = ctx.StartPage("bbs/bbs.html");
    page.Put(quilvane::kNameMarker, std::to_string(store.Count()) + "件あります");
    page.Write(quilvane::kContentMarker, [&store](quilvane::PageWriter& out) { store.WriteRows(out); });
    ctx.ShowScratchPage(page, PageArea::Board);
    ctx.Log(quilvane::vocabulary::kBoard, "");
}

}  // namespace handset
