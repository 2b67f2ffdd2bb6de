#pragma once
#include <functional>
#include <string>
#include <vector>

#include "console/console_window.h"

namespace fakes {

// Records what the logic did to the window; the message box returns at once.
class FakeConsoleWindow : public console::ConsoleWindow {
public:
    Size clientSize{1217, 639};
    bool clearButtonVisible = true;
    std::vector<std::string> messages;
    bool closed = false;
    std::function<void()> onMessage;  // runs while the box is "open"

    Size ClientSize() override { return clientSize; }
    void SetClearButtonVisible(bool visible) override { clearButtonVisible = visible; }
    void ShowMessage(const std::string& text) override {
        messages.push_back(text);
        if (onMessage) onMessage();
    }
    void Close() override { closed = true; }
};

}  // namespace fakes
