#pragma once
#include <wx/frame.h>
#include <wx/timer.h>

#include <memory>
#include <string>

#include "handset/camera.h"
#include "handset/screen.h"
#include "quilvane/environment.h"
#include "shell/window_drag.h"
#include "wxshell/message_box_error_report.h"

namespace wxshell {
class WebViewPanel;
}

namespace handset {

class HandsetProgram;
class SkinPanel;
class SkinChoicePanel;
class MailPanel;

// The phone-shaped window: a borderless frame cut to its skin's outline, with the keys, the
// skin-colour panel, the mail panel and the browser. It gives the program its widgets and
// forwards every click, browser event and timer tick; the logic lives in the program.
class PhoneFrame : public wxFrame, public handset::HandsetScreen {
public:
    explicit PhoneFrame(const quilvane::Environment& environment);
    ~PhoneFrame() override;

    // Start-up, once the window and its widgets exist; false when the program must end.
    bool Start();

    // HandsetScreen
    void ShowSkinPanel(bool shown) override;
    void ShowMailPanel(bool shown) override;
    void LoadSkin(const std::string& path) override;
    void StartMailPoll(int intervalMs) override;

private:
    void CreateKeys();
    void CreateTimers();
    // Runs a click's work; an error it raises is shown in the error box.
    template <class Work>
    void Handle(Work&& work);
    // Timers skip a tick while a browser handler waits or the error box is open.
    bool TimerMustWait() const;
    void OnSkinPress(const wxPoint& screen);
    void OnSkinMove(const wxPoint& screen);

    wxshell::MessageBoxErrorReport errors_;
    SkinPanel* skin_ = nullptr;
    SkinChoicePanel* skinChoice_ = nullptr;
    MailPanel* mailPanel_ = nullptr;
    wxshell::WebViewPanel* browser_ = nullptr;
    std::unique_ptr<handset::Camera> camera_;
    std::unique_ptr<handset::HandsetProgram> program_;
    handset::WindowDrag drag_;
    wxTimer pollTimer_;
    wxTimer vibrationTimer_;
    wxTimer noticeTimer_;
};

}  // namespace handset
