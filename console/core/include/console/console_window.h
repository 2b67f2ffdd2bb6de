#pragma once
#include <string>

namespace console {

// The console window as the logic sees it; the wx frame implements it, tests fake it.
class ConsoleWindow {
public:
    struct Size {
        int width = 0, height = 0;
    };
    virtual ~ConsoleWindow() = default;
    virtual Size ClientSize() = 0;
    // The clear-history button.
    virtual void SetClearButtonVisible(bool visible) = 0;
    // The simple modal message box, captioned with the application title, one OK button;
    // returns when it is closed.
    virtual void ShowMessage(const std::string& text) = 0;
    // Closes the main window, which ends the program.
    virtual void Close() = 0;
};

}  // namespace console
