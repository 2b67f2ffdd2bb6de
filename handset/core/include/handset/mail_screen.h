#pragma once
#include <string>
#include <vector>

#include "handset/camera.h"

namespace handset {

// The widgets of the mail panel that the logic shows, hides or captions.
enum class MailWidget {
    Title,
    NewAddressLabel,
    AddressBox,  // ComboBoxMail
    NewSubjectLabel,
    SubjectField,  // txtNewSubject
    PartyLabel,    // sender or recipient line
    DateLabel,     // body heading or date line
    BodyField,     // txtNewBody
    MailList,
    LeftKey,
    UpKey,
    CenterKey,
    SendNotice,
    CameraPanel,  // the live preview
    PhotoPanel,   // the attached photo
};

// The mail panel as the logic sees it; the wx panel implements it, tests fake it.
class MailScreen {
public:
    virtual ~MailScreen() = default;

    virtual void SetShown(MailWidget widget, bool shown) = 0;
    virtual bool IsShown(MailWidget widget) const = 0;
    // The caption of a label or key (Title, the labels, the keys, SendNotice).
    virtual void SetCaption(MailWidget widget, const std::string& text) = 0;
    virtual std::string Caption(MailWidget widget) const = 0;

    // The texts of the address box, the subject and the body ("\n" between lines).
    virtual std::string Text(MailWidget field) const = 0;
    virtual void SetText(MailWidget field, const std::string& text) = 0;
    // Replaces the address box's list; the typed text stays.
    virtual void SetAddressItems(const std::vector<std::string>& items) = 0;

    // The mail list: replacing its items leaves none selected; -1 is no selection.
    virtual void SetListItems(const std::vector<std::string>& items) = 0;
    virtual int ListCount() const = 0;
    virtual int SelectedIndex() const = 0;
    virtual void Select(int index) = 0;

    // The picture of the attached-photo panel: a photo file (quilvane::IoError when it cannot
    // be loaded) or a camera snapshot.
    virtual void LoadPhoto(const std::string& path) = 0;
    virtual void ShowSnapshot(const CameraFrame& frame) = 0;

    // The vibration (30 ms) and send-notice (1 s) timers, whose ticks come back to the mail
    // logic, and the window they move.
    virtual void StartVibrationTimer(int intervalMs) = 0;
    virtual void StopVibrationTimer() = 0;
    virtual void StartNoticeTimer(int intervalMs) = 0;
    virtual void StopNoticeTimer() = 0;
    virtual void WindowPosition(int& left, int& top) const = 0;
    virtual void MoveWindow(int left, int top) = 0;
};

}  // namespace handset
