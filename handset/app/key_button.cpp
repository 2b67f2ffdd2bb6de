/*
 * A key that draws either its picture or a framed caption, darkens while pressed, and runs
 * onClick_ when a press that began on it ends inside it. Mouse capture ties each press to its
 * release.
 */
#include "key_button.h"

#include <wx/dcbuffer.h>

namespace handset {

KeyButton::KeyButton(wxWindow* parent, const wxRect& place, std::function<void()> onClick)
    : wxWindow(parent, wxID_ANY, place.GetPosition(), place.GetSize(), wxBORDER_NONE | wxFULL_REPAINT_ON_RESIZE),
      onClick_(std::move(onClick)) {
    // This is the paint style wxAutoBufferedPaintDC needs, so the background is not erased before
    // each paint and the key does not flicker.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetCursor(wxCursor(wxCURSOR_HAND));
    Bind(wxEVT_PAINT, &KeyButton::OnPaint, this);
    Bind(wxEVT_LEFT_DOWN, &KeyButton::OnLeftDown, this);
    Bind(wxEVT_LEFT_UP, &KeyButton::OnLeftUp, this);
    Bind(wxEVT_MOUSE_CAPTURE_LOST, [this](wxMouseCaptureLostEvent&) {
        pressed_ = false;
        Refresh();
    });
}

void KeyButton::SetPicture(const wxBitmap& picture) {
    picture_ = picture;
    Refresh();
}

void KeyButton::SetCaption(const wxString& caption, const wxFont& font, const wxColour& text, const wxColour& face) {
    caption_ = caption;
    SetFont(font);
    text_ = text;
    face_ = face;
    Refresh();
}

void KeyButton::OnPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    const wxSize size = GetClientSize();
    if (picture_.IsOk()) {
        dc.DrawBitmap(picture_, 0, 0, false);
    } else {
        dc.SetBrush(wxBrush(face_));
        // With a text colour set, the frame is a darker shade of the face; otherwise it is black.
        dc.SetPen(wxPen(text_.IsOk() ? face_.ChangeLightness(70) : *wxBLACK));
        dc.DrawRectangle(wxPoint(0, 0), size);
        dc.SetFont(GetFont());
        dc.SetTextForeground(text_);
        const wxSize extent = dc.GetTextExtent(caption_);
        dc.DrawText(caption_, (size.x - extent.x) / 2, (size.y - extent.y) / 2);
    }
    if (pressed_) {
        // A pressed key darkens, so a click shows before its handler's work does.
        dc.SetBrush(wxBrush(wxColour(0, 0, 0, 70)));
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.DrawRectangle(wxPoint(0, 0), size);
    }
}

void KeyButton::OnLeftDown(wxMouseEvent&) {
    pressed_ = true;
    // Capture sends the release here even when it happens outside the key, and losing capture
    // clears the press.
    if (!HasCapture()) CaptureMouse();
    Refresh();
}

void KeyButton::OnLeftUp(wxMouseEvent& event) {
    const bool wasPressed = pressed_;
    pressed_ = false;
    if (HasCapture()) ReleaseMouse();
    Refresh();
    // A release outside the client area, or one with no press before it, runs nothing.
    if (wasPressed && wxRect(GetClientSize()).Contains(event.GetPosition()) && onClick_) onClick_();
}

}  // namespace handset
