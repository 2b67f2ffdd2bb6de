#pragma once
#include <string>

namespace handset {

// The phone around its screen area as the logic sees it: which panel covers the screen, the
// skin and the mail poll. The wx frame implements it, tests fake it; what lies on the mail
// panel is the MailScreen's.
class HandsetScreen {
public:
    virtual ~HandsetScreen() = default;
    virtual void ShowSkinPanel(bool shown) = 0;  // the skin-colour panel
    virtual void ShowMailPanel(bool shown) = 0;
    // Loads a skin picture; quilvane::IoError when the file is missing or unreadable.
    virtual void LoadSkin(const std::string& path) = 0;
    virtual void StartMailPoll(int intervalMs) = 0;
};

}  // namespace handset
