#pragma once
#include <functional>
#include <stdexcept>

#include "console/student_menu.h"

namespace fakes {

// Counts the menu reloads; can fail like a missing menu page.
class FakeStudentMenu : public console::StudentMenu {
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

}  // namespace fakes
