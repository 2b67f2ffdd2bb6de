#pragma once
#include <exception>
#include <string>

#include "quilvane/errors.h"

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

// Runs a program's start-up: a failing step is shown and the program goes on; false, once it
// is shown, when start-up refused to start at all (StartRefused): the program then ends.
template <class Fn>
bool RunStartUp(ErrorReport& report, Fn&& fn) {
    try {
        fn();
    } catch (const StartRefused& e) {
        report.ShowError(e.what());
        return false;
    } catch (const std::exception& e) {
        report.ShowError(e.what());
    }
    return true;
}

}  // namespace quilvane
