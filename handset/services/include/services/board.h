#pragma once
#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "handset/handset_paths.h"
#include "handset/page_context.h"
#include "handset/page_server.h"
#include "quilvane/data_folder.h"
#include "quilvane/page_writer.h"
#include "quilvane/record_format.h"

namespace handset {

using quilvane::kRecordSeparator;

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
std::string FormatBoardPost(const BoardPost& post);

// Reading rule: the first four separators end computer, address, date-time and name; the
// message is the rest, separators included. A field the line lacks is empty.
BoardPost ParseBoardPost(std::string_view line);
// The same five fields as parts of the line.
using BoardPostFields = std::array<std::string_view, 5>;
BoardPostFields CutBoardPost(std::string_view line);

// The table row of post number n (from 1, in file order), ending in CR LF; typed text escaped.
// The writer takes name and message as the store holds them (code page 932).
void WriteBoardRow(quilvane::PageWriter& page, std::size_t n, std::string_view name, std::string_view message);
std::string BoardRow(std::size_t n, const BoardPost& post);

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

// The rows of every post in the store as text, newest first, read in one pass.
struct BoardListing {
    std::size_t count = 0;
    std::string rows;
};
BoardListing ReadBoard(const quilvane::DataPath& boardStore);

// The class board: "bbs.html" posts the board form's two fields when they come from this
// handset's own board page shown since the students' menu was last shown, then lists the whole
// board, newest first, and logs the visit.
class ClassBoard {
public:
    explicit ClassBoard(const HandsetPaths& paths);
    void Register(PageServer& server);

private:
    void Show(PageContext& ctx);
    bool LeavingOwnBoardPage(PageContext& ctx) const;
    void PostFromBoardForm(PageContext& ctx);

    const HandsetPaths& paths_;
    bool boardFormShown_ = false;  // BoardFormShown
};

}  // namespace handset
