#pragma once
#include <string>
#include <utility>
#include <vector>

#include "console/history_clearing.h"

namespace fakes {

// Answers the clearing's question as the test says and remembers what was asked.
class FakeClearConfirmation : public console::ClearConfirmation {
public:
    bool answer = true;
    std::vector<std::pair<std::string, std::string>> asked;  // text, caption
    bool AskYesNo(const std::string& text, const std::string& caption) override {
        asked.emplace_back(text, caption);
        return answer;
    }
};

}  // namespace fakes
