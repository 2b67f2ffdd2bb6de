#pragma once
#include <functional>
#include <iostream>
#include <string>

#include "quilvane/error_report.h"

namespace wxshell {

// Errors that end an event handler, shown in a modal message box captioned with the
// application's title. The box's own loop keeps dispatching timers; an error raised while a
// box is open goes to the error stream instead of stacking a second box.
class MessageBoxErrorReport : public quilvane::ErrorReport {
public:
    // Shows text with caption and returns when the user has closed it.
    using ModalBox = std::function<void(const std::string& text, const std::string& caption)>;

    explicit MessageBoxErrorReport(std::string caption);
    MessageBoxErrorReport(std::string caption, ModalBox box, std::ostream& overflow);

    void ShowError(const std::string& message) override;
    // Timers check this and skip their tick while a box is open.
    bool IsShowing() const { return showing_; }

private:
    std::string caption_;
    ModalBox box_;
    std::ostream& overflow_;
    bool showing_ = false;
};

}  // namespace wxshell
