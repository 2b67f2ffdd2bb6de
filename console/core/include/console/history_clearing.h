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
// The first line of the one message that names the files the clearing left, one a line.
inline constexpr const char* kClearingLeftFiles = "履歴の消去で次のファイルが残りました。";

// Deletes every log, mailbox, sent-mail log, camera picture, mail photo, profile and the
// scratch pages of the handsets' areas, and empties the board, once the teacher said Yes.
class HistoryClearing {
public:
    HistoryClearing(const ConsoleState& state, ClearConfirmation& confirmation);

    // The fourteen steps in their order, each done whatever an earlier one could not clear.
    // Folders stay without a word; every file left (read-only, held under another program's
    // lock, not deletable, a board that cannot be emptied) is named with why in the one
    // quilvane::IoError thrown after the last step.
    void ClearHistory();

private:
    const ConsoleState& state_;
    ClearConfirmation& confirmation_;
};

}  // namespace console
