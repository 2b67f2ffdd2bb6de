#pragma once
#include <string>

namespace handset {

// What the page server asks of the phone shell and the mail screens.
class ShellActions {
public:
    virtual ~ShellActions() = default;
    virtual void StepBack() = 0;
    virtual void MailKeyAction() = 0;
    // Opens the compose view with the three texts (the compose mode).
    virtual void PrefillCompose(const std::string& address, const std::string& subject, const std::string& body) = 0;
};

}  // namespace handset
