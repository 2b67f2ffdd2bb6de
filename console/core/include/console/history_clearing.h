#pragma once
#include <string>

#include "console/console_state.h"

namespace console {

// The question before anything is cleared: the window shows it as a modal box with Yes and
// No and the question icon; tests answer it.
class ClearConfirmation {
public:
    virtual ~ClearConfirmation() = default;
    virtual bool AskYesNo(const std::string& text, const std::string& caption) = 0;
};

inline constexpr const char* kClearQuestion = "データをすべて消去してよろしいですか？";
inline constexpr const char* kClearCaption = "消去の確認";

// Deletes every log, mailbox, sent-mail log, camera picture, mail photo, profile and the
// scratch pages of the handsets' areas, and empties the board, once the teacher said Yes.
class HistoryClearing {
public:
    HistoryClearing(const ConsoleState& state, ClearConfirmation& confirmation);

    // The fourteen steps in their order. A file that cannot be deleted (a folder, a file
    // without write permission, one another program holds under its lock) stays without a
    // word; only the board's rewrite can fail, with quilvane::IoError, ending the clearing.
    void ClearHistory();

private:
    const ConsoleState& state_;
    ClearConfirmation& confirmation_;
};

}  // namespace console
