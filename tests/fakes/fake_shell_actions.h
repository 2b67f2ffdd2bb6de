#pragma once
#include <string>
#include <vector>

#include "handset/shell_actions.h"

namespace fakes {

// Records what the page server asked of the shell.
class FakeShellActions : public handset::ShellActions {
public:
    std::vector<std::string> calls;
    void StepBack() override { calls.push_back("StepBack"); }
    void MailKeyAction() override { calls.push_back("MailKeyAction"); }
    void PrefillCompose(const std::string& address, const std::string& subject, const std::string& body) override {
        calls.push_back("Prefill:" + address + "|" + subject + "|" + body);
    }
};

}  // namespace fakes
