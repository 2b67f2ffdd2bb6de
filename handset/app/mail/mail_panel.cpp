/*
 * Builds the mail panel, one fixed-layout wxPanel that holds every widget of the mail screens, and
 * implements the MailScreen interface over it. Each widget is registered in widgets_ under its
 * MailWidget key, so SetShown, IsShown and SetCaption find it by key and tell labels from key
 * buttons by dynamic_cast. Captions are also kept in captions_ as UTF-8, so Caption returns what
 * was last set. Key presses and list clicks go out through the MailPanelEvents callbacks, and the
 * timer methods pass straight on to the window's timers.
 */
#include "mail_panel.h"

#include <wx/combobox.h>
#include <wx/listbox.h>
#include <wx/settings.h>
#include <wx/textctrl.h>

#include "camera_preview.h"
#include "handset/screen_area.h"
#include "key_button.h"
#include "mail_label.h"
#include "photo_view.h"

namespace handset {

using handset::MailWidget;

namespace {

// A font sized by pixel height rather than by points, in the default face.
wxFont Pixels(int size, bool bold = false) {
    wxFontInfo info(wxSize(0, size));
    if (bold) info.Bold();
    return wxFont(info);
}

const wxColour kSkyBlue(166, 202, 240);
const wxColour kKeyFace(128, 128, 128);
const wxColour kPanelFace(240, 240, 240);

// The keys of the mail screens (left, top, size within the panel).
const wxRect kLeftKey{14, 451, 90, 40};
const wxRect kUpKey{128, 451, 90, 40};
const wxRect kRightKey{240, 451, 90, 40};
const wxRect kCenterKey{128, 497, 90, 40};

}  // namespace

// Several widgets share space: the list covers the address label and box, PartyLabel lies on the
// subject field, the send notice lies over the subject and body, and the camera preview and photo
// use one rectangle.
MailPanel::MailPanel(wxWindow* parent, const wxPoint& place, MailPanelEvents events, handset::CaptureCamera* camera)
    : wxPanel(parent, wxID_ANY, place, wxSize(handset::screen_area::kWidth, handset::screen_area::kHeight),
              wxBORDER_NONE),
      events_(std::move(events)) {
    SetBackgroundColour(kPanelFace);
    // Going through SetCaption means captions_ records the initial text as well.
    auto label = [this](MailWidget w, const wxRect& r, const wxFont& font, const wxColour& text, const wxColour& back,
                        bool centred, const char* caption) {
        auto* l = new MailLabel(this, r, font, text, back, centred);
        widgets_[w] = l;
        SetCaption(w, caption);
    };
    label(MailWidget::Title, {0, 0, 340, 31}, Pixels(24, true), *wxBLACK, kSkyBlue, true, "メール");
    label(MailWidget::NewAddressLabel, {16, 37, 265, 30}, Pixels(19), *wxBLACK, kPanelFace, false, "宛先アドレス");
    // A height of -1 leaves the combo box at its default height.
    address_ = new wxComboBox(this, wxID_ANY, "", {12, 68}, {321, -1});
    address_->SetFont(Pixels(19));
    widgets_[MailWidget::AddressBox] = address_;
    label(MailWidget::NewSubjectLabel, {16, 105, 265, 30}, Pixels(19), *wxBLACK, kPanelFace, false, "題名");
    subject_ = new wxTextCtrl(this, wxID_ANY, "", {14, 135}, {315, 33});
    subject_->SetFont(Pixels(21));
    widgets_[MailWidget::SubjectField] = subject_;
    label(MailWidget::PartyLabel, {16, 135, 265, 30}, Pixels(19), *wxBLACK, kPanelFace, false, "宛先");
    label(MailWidget::DateLabel, {16, 170, 265, 30}, Pixels(19), *wxBLACK, kPanelFace, false, "本文");
    body_ = new wxTextCtrl(this, wxID_ANY, "", {14, 206}, {315, 229}, wxTE_MULTILINE);
    body_->SetFont(Pixels(21));
    widgets_[MailWidget::BodyField] = body_;
    list_ = new wxListBox(this, wxID_ANY, {14, 37}, {315, 92});
    list_->SetFont(Pixels(19, true));
    widgets_[MailWidget::MailList] = list_;
    // Only a user's choice raises wxEVT_LISTBOX; SetSelection, used by Select and SetListItems,
    // sends no event, so program-made selections never reach listClick.
    list_->Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) {
        if (events_.listClick) events_.listClick();
    });

    // The key captures a pointer to the std::function inside events_, not a copy, so the handler
    // is looked up at press time; events_ lives as long as the panel.
    auto key = [this](MailWidget w, const wxRect& r, std::function<void()>* handler, const char* caption) {
        auto* k = new KeyButton(this, r, [handler] {
            if (*handler) (*handler)();
        });
        widgets_[w] = k;
        SetCaption(w, caption);
    };
    key(MailWidget::LeftKey, kLeftKey, &events_.leftKey, "送信");
    key(MailWidget::UpKey, kUpKey, &events_.upKey, "削除");
    // "もどる" is never hidden and never changes.
    auto* back = new KeyButton(this, kRightKey, [this] {
        if (events_.rightKey) events_.rightKey();
    });
    back->SetCaption(wxString::FromUTF8("もどる"), Pixels(27, true), *wxWHITE, kKeyFace);
    key(MailWidget::CenterKey, kCenterKey, &events_.centerKey, "表示");

    // The preview and the photo share one 160 x 120 rectangle; with a null camera the preview only
    // paints black.
    widgets_[MailWidget::CameraPanel] = new CameraPreview(this, {104, 311, 160, 120}, camera);
    photo_ = new PhotoView(this, {104, 311, 160, 120});
    widgets_[MailWidget::PhotoPanel] = photo_;
    label(MailWidget::SendNotice, {48, 171, 257, 50}, Pixels(27, true), *wxWHITE,
          wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT), true, "メール送信中");

    // The camera panel, photo and send notice start hidden.
    for (MailWidget w : {MailWidget::CameraPanel, MailWidget::PhotoPanel, MailWidget::SendNotice}) SetShown(w, false);
}

// Null for a key that has no registered widget.
wxWindow* MailPanel::Widget(MailWidget widget) const {
    auto it = widgets_.find(widget);
    return it == widgets_.end() ? nullptr : it->second;
}

void MailPanel::SetShown(MailWidget widget, bool shown) {
    if (wxWindow* w = Widget(widget)) {
        w->Show(shown);
        // The notice lies over the other widgets.
        if (shown && widget == MailWidget::SendNotice) w->Raise();
    }
}

// False both for a hidden widget and for a key with no widget.
bool MailPanel::IsShown(MailWidget widget) const {
    const wxWindow* w = Widget(widget);
    return w && w->IsShown();
}

// The text is stored even when the key has no widget or its widget is neither a label nor a key
// button, so Caption still returns it; key captions always use the white, bold 27-pixel style on
// the grey key face.
void MailPanel::SetCaption(MailWidget widget, const std::string& text) {
    captions_[widget] = text;
    wxWindow* w = Widget(widget);
    if (auto* l = dynamic_cast<MailLabel*>(w))
        l->SetCaption(wxString::FromUTF8(text));
    else if (auto* k = dynamic_cast<KeyButton*>(w))
        k->SetCaption(wxString::FromUTF8(text), Pixels(27, true), *wxWHITE, kKeyFace);
}

std::string MailPanel::Caption(MailWidget widget) const {
    auto it = captions_.find(widget);
    return it == captions_.end() ? std::string() : it->second;
}

// Only the address, subject and body fields have text; any other key yields an empty string.
std::string MailPanel::Text(MailWidget field) const {
    wxString value;
    if (field == MailWidget::AddressBox)
        value = address_->GetValue();
    else if (field == MailWidget::SubjectField)
        value = subject_->GetValue();
    else if (field == MailWidget::BodyField)
        value = body_->GetValue();
    return std::string(value.utf8_str());
}

// ChangeValue updates the text controls without sending a text event; keys other than the three
// fields are ignored.
void MailPanel::SetText(MailWidget field, const std::string& text) {
    const wxString value = wxString::FromUTF8(text);
    if (field == MailWidget::AddressBox)
        address_->SetValue(value);
    else if (field == MailWidget::SubjectField)
        subject_->ChangeValue(value);
    else if (field == MailWidget::BodyField)
        body_->ChangeValue(value);
}

void MailPanel::SetAddressItems(const std::vector<std::string>& items) {
    // Set replaces the whole choice list and can clear the edit text, so the typed value is saved
    // first.
    const wxString typed = address_->GetValue();
    wxArrayString list;
    for (const std::string& item : items) list.Add(wxString::FromUTF8(item));
    address_->Set(list);
    address_->SetValue(typed);  // a half-typed address survives the poll
}

// After the items are replaced nothing is selected, so SelectedIndex returns wxNOT_FOUND (-1)
// until the user or Select picks a row.
void MailPanel::SetListItems(const std::vector<std::string>& items) {
    wxArrayString list;
    for (const std::string& item : items) list.Add(wxString::FromUTF8(item));
    list_->Set(list);
    list_->SetSelection(wxNOT_FOUND);
}

int MailPanel::ListCount() const { return static_cast<int>(list_->GetCount()); }

int MailPanel::SelectedIndex() const { return list_->GetSelection(); }

void MailPanel::Select(int index) { list_->SetSelection(index); }

void MailPanel::LoadPhoto(const std::string& path) { photo_->Load(path); }

void MailPanel::ShowSnapshot(const handset::CameraFrame& frame) { photo_->Show(frame); }

// The timer calls go to the MailPanelEvents callbacks unchecked, so those four must be set.
void MailPanel::StartVibrationTimer(int intervalMs) { events_.startVibrationTimer(intervalMs); }
void MailPanel::StopVibrationTimer() { events_.stopVibrationTimer(); }
void MailPanel::StartNoticeTimer(int intervalMs) { events_.startNoticeTimer(intervalMs); }
void MailPanel::StopNoticeTimer() { events_.stopNoticeTimer(); }

// Reports and moves the top-level window, not the panel; the const_cast only meets
// wxGetTopLevelParent's non-const parameter.
void MailPanel::WindowPosition(int& left, int& top) const {
    const wxPoint place = wxGetTopLevelParent(const_cast<MailPanel*>(this))->GetPosition();
    left = place.x;
    top = place.y;
}

void MailPanel::MoveWindow(int left, int top) { wxGetTopLevelParent(this)->Move(left, top); }

}  // namespace handset
