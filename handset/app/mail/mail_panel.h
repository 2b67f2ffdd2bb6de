#pragma once
#include <wx/panel.h>

#include <functional>
#include <map>
#include <string>

#include "mail/capture.h"
#include "handset/mail_screen.h"

class wxComboBox;
class wxListBox;
class wxTextCtrl;

namespace handset {

class KeyButton;
class MailLabel;
class PhotoView;
class CameraPreview;

// What the mail panel's keys and list hand on, and the window's vibration and send-notice
// timers, whose ticks the window gives the program.
struct MailPanelEvents {
    std::function<void()> listClick;
    std::function<void()> leftKey;
    std::function<void()> upKey;
    std::function<void()> rightKey;   // "もどる"
    std::function<void()> centerKey;  // "表示"
    std::function<void(int intervalMs)> startVibrationTimer;
    std::function<void()> stopVibrationTimer;
    std::function<void(int intervalMs)> startNoticeTimer;
    std::function<void()> stopNoticeTimer;
};

// The mail panel: the widgets of the four mail screens, placed as the phone shows them.
class MailPanel : public wxPanel, public handset::MailScreen {
public:
    // camera may be null (no capture device).
    MailPanel(wxWindow* parent, const wxPoint& place, MailPanelEvents events, handset::CaptureCamera* camera);

    void SetShown(handset::MailWidget widget, bool shown) override;
    bool IsShown(handset::MailWidget widget) const override;
    void SetCaption(handset::MailWidget widget, const std::string& text) override;
    std::string Caption(handset::MailWidget widget) const override;
    std::string Text(handset::MailWidget field) const override;
    void SetText(handset::MailWidget field, const std::string& text) override;
    void SetAddressItems(const std::vector<std::string>& items) override;
    void SetListItems(const std::vector<std::string>& items) override;
    int ListCount() const override;
    int SelectedIndex() const override;
    void Select(int index) override;
    void LoadPhoto(const std::string& path) override;
    void ShowSnapshot(const handset::CameraFrame& frame) override;
    void StartVibrationTimer(int intervalMs) override;
    void StopVibrationTimer() override;
    void StartNoticeTimer(int intervalMs) override;
    void StopNoticeTimer() override;
    void WindowPosition(int& left, int& top) const override;
    void MoveWindow(int left, int top) override;

private:
    wxWindow* Widget(handset::MailWidget widget) const;

    MailPanelEvents events_;
    std::map<handset::MailWidget, wxWindow*> widgets_;
    std::map<handset::MailWidget, std::string> captions_;
    wxComboBox* address_ = nullptr;
    wxTextCtrl* subject_ = nullptr;
    wxTextCtrl* body_ = nullptr;
    wxListBox* list_ = nullptr;
    PhotoView* photo_ = nullptr;
};

}  // namespace handset
