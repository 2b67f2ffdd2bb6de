#pragma once
#include "handset/handset_paths.h"
#include "handset/page_context.h"
#include "handset/page_server.h"

namespace handset {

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
