#pragma once
#include <string>

namespace quilvane {

// Where an error that ends an event handler is shown (a modal box in the programs, a list
// in tests).
class ErrorReport {
public:
    virtual ~ErrorReport() = default;
    virtual void ShowError(const std::string& message) = 0;
};

// Runs fn; an exception that leaves it is shown and ends the event.
template <class Fn>
void RunReported(ErrorReport& report, Fn&& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        report.ShowError(e.what());
    }
}

}  // namespace quilvane
