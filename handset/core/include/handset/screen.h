#pragma once
#include <string>

namespace handset {

// The phone's widgets as the logic sees them; the wx frame implements it, tests fake it.
class HandsetScreen {
public:
    virtual ~HandsetScreen() = default;
    virtual void ShowSkinPanel(bool shown) = 0;  // the skin-colour panel
    virtual void ShowMailPanel(bool shown) = 0;
    virtual void ShowPhotoPanels(bool shown) = 0;  // the camera and photo panels
    virtual void ShowMailSendLabel(bool shown) = 0;
    virtual void SetComposeAddress(const std::string& text) = 0;
    virtual void SetComposeSubject(const std::string& text) = 0;
    virtual void SetComposeBody(const std::string& text) = 0;
    // Loads a skin picture; quilvane::IoError when the file is missing or unreadable.
    virtual void LoadSkin(const std::string& path) = 0;
    virtual void StartMailPoll(int intervalMs) = 0;
    virtual void StopVibrationTimer() = 0;
    virtual void StopNoticeTimer() = 0;
};

}  // namespace handset
