#pragma once
#include <cstddef>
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
// The one message that says what the clearing left, so that it fits the screen however much
// stayed: this first line; the files left counted by folder and reason ("<folder>: read-only
// 3 件、Permission denied 40 件"); the board and each folder that could not be emptied or
// listed, named with why; the first kClearingNamedFiles files named with why, one a line;
// "ほか N 件" for the rest; and the hint when this account was refused.
inline constexpr const char* kClearingLeftFiles = "履歴の消去で次のファイルが残りました。";
inline constexpr std::size_t kClearingNamedFiles = 15;
inline constexpr const char* kClearingCount = " 件";
inline constexpr const char* kClearingMore = "ほか ";
// What a refusal to delete or write (EACCES, EPERM) usually means in a class.
inline constexpr const char* kClearingDeniedHint =
    "このアカウントには削除も書き込みも許されていません。教室ではたいてい、このアカウントがまだ"
    "クラスのグループに入っていないためです。グループに加えられた後、ログインし直してください。";

// Deletes every log, mailbox, sent-mail log, camera picture, mail photo, profile and the
// scratch pages of the handsets' areas, and empties the board, once the teacher said Yes.
class HistoryClearing {
public:
    HistoryClearing(const ConsoleState& state, ClearConfirmation& confirmation);

    // The fourteen steps in their order, each done whatever an earlier one could not clear.
    // Subfolders stay without a word; every file left (read-only, held under another
    // program's lock, not deletable, a board that cannot be emptied) and every folder that
    // could not be listed is told in the one quilvane::IoError thrown after the last step.
    void ClearHistory();

private:
    const ConsoleState& state_;
    ClearConfirmation& confirmation_;
};

}  // namespace console
