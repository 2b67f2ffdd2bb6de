#pragma once

namespace console {

// The student-menu settings: reads back which parts the students' menu page offers.
// Called at start-up and after each admin main page.
class StudentMenu {
public:
    virtual ~StudentMenu() = default;
    virtual void LoadMenuSelection() = 0;
};

// Stands in until the menu settings exist: reads nothing, so start-up goes on.
class PendingStudentMenu : public StudentMenu {
public:
    void LoadMenuSelection() override {}
};

}  // namespace console
