#pragma once
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "console/console_window.h"
#include "console/student_menu.h"

namespace console_test {

// Records what the logic did to the window; the message box returns at once.
class FakeWindow : public console::ConsoleWindow {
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

class FakeMenu : public console::StudentMenu {
public:
    int loads = 0;
    bool fail = false;
    std::function<void()> onLoad;
    void LoadMenuSelection() override {
        ++loads;
        if (onLoad) onLoad();
        if (fail) throw std::runtime_error("index.html is missing");
    }
};

}  // namespace console_test
