#pragma once
#include <string>

namespace wxshell {

// The simple modal message box, centred on the screen rather than on the program's window:
// the text (lines separated by CR LF or LF), the caption and one OK button. Returns when the
// box is closed.
void ShowScreenCentredMessage(const std::string& text, const std::string& caption);

}  // namespace wxshell
