#include "services/board.h"

#include <filesystem>
#include <vector>

#include "quilvane/paths.h"
#include "quilvane/text_file.h"
#include "quilvane/text_util.h"
#include "quilvane/action_vocabulary.h"
#include "quilvane/page_markers.h"

namespace handset {

namespace {

const char* RowHead(std::size_t n) {
    switch (n % 3) {
        case 1: return "<tr bgcolor=\"#ffff99\">";
        case 2: return "<tr bgcolor=\"#ffffcc\">";
        default: return "<tr bgcolor=\"#ffff66\">";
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

// Only a form on this handset's own board page feeds a post: a phone number typed into a
// fortune form must never reach the class board.
bool LeavingOwnBoardPage(handset::PageContext& ctx) {
    const std::string scratch = ctx.paths.ScratchPage(handset::PageArea::Board);
    const std::string leaving = LocationPath(ctx.browser.CurrentLocation());
    if (leaving.empty()) return false;
    if (quilvane::ToSlashes(leaving) == scratch) return true;
    std::error_code error;
    return std::filesystem::equivalent(leaving, scratch, error) && !error;
}

void PostFromBoardForm(handset::PageContext& ctx) {
    const std::string name = ctx.ReadFormField(0);
    const std::string message = ctx.ReadFormField(1);
    if (name.empty() && message.empty()) return;
    BoardPost post{ctx.state.computerName, ctx.state.localIpAddress, quilvane::FormatDateTime(ctx.clock.Now()),
                   name, message};
    quilvane::AppendLine(ctx.paths.boardStore, FormatBoardPost(post));
}

}  // namespace

std::string FormatBoardPost(const BoardPost& post) {
    // Name and message are typed: a separator typed into them stays text.
    const std::string name =
        post.name.empty() ? "なし" : quilvane::DefuseTokens(quilvane::FlattenLineBreaks(post.name));
    const std::string separator(kRecordSeparator);
    return post.computer + separator + post.address + separator + post.dateTime + separator + name + separator +
           quilvane::DefuseTokens(quilvane::FlattenLineBreaks(post.message));
}

BoardPost ParseBoardPost(std::string_view line) {
    constexpr std::string_view separator = kRecordSeparator;
    BoardPost post;
    std::string* const fields[] = {&post.computer, &post.address, &post.dateTime, &post.name};
    std::size_t start = 0;
    for (std::string* field : fields) {
        const std::size_t end = line.find(separator, start);
        if (end == std::string_view::npos) {
            *field = std::string(line.substr(start));
            return post;
        }
        *field = std::string(line.substr(start, end - start));
        start = end + separator.size();
    }
    post.message = std::string(line.substr(start));
    return post;
}

std::string BoardRow(std::size_t n, const BoardPost& post) {
    std::string row = RowHead(n);
    row += "<td><font size=\"2\" color=\"#888888\">No" + std::to_string(n) + "\u3000</font><b>";
    row += quilvane::EscapeHtml(post.name) + "</b><br>";
    row += quilvane::EscapeHtml(post.message) + "</td></tr>\r\n";
    return row;
}

BoardListing ReadBoard(const std::string& boardStore) {
    std::vector<std::string> rows;
    quilvane::ForEachLine(boardStore, [&rows](const std::string& line) {
        if (line.find(kRecordSeparator) == std::string::npos) return;
        rows.push_back(BoardRow(rows.size() + 1, ParseBoardPost(line)));
    });
    BoardListing listing;
    listing.count = rows.size();
    std::size_t size = 0;
    for (const std::string& row : rows) size += row.size();
    listing.rows.reserve(size);
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) listing.rows += *it;
    return listing;
}

void ShowBoard(handset::PageContext& ctx) {
    if (ctx.state.boardFormShown && LeavingOwnBoardPage(ctx)) PostFromBoardForm(ctx);
    ctx.state.boardFormShown = true;
    const BoardListing listing = ReadBoard(ctx.paths.boardStore);
    ctx.StartPage("bbs/bbs.html");
    ctx.ReplaceAll(quilvane::kNameMarker, std::to_string(listing.count) + "件あります");
    ctx.ReplaceAll(quilvane::kContentMarker, listing.rows);
    ctx.ShowScratchPage(handset::PageArea::Board);
    ctx.Log(quilvane::vocabulary::kBoard, "");
}

}  // namespace handset
