#pragma once
#include <string>
#include <vector>

#include "quilvane/error_report.h"

namespace fakes {

// Keeps the errors that would have been shown.
class FakeErrorReport : public quilvane::ErrorReport {
public:
    std::vector<std::string> shown;
    void ShowError(const std::string& message) override { shown.push_back(message); }
};

}  // namespace fakes
