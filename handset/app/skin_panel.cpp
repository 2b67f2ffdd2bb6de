/*
 * Paints the skin bitmap over a fuchsia background and passes left-button presses, motion and
 * releases on the bare skin to the given handlers in screen coordinates. The mouse is captured on
 * press, so a drag keeps getting motion after the pointer leaves the panel.
 */
#include "skin_panel.h"

#include <wx/dcbuffer.h>

namespace handset {

SkinPanel::SkinPanel(wxWindow* parent, const wxSize& size, MouseHandlers handlers)
    : wxPanel(parent, wxID_ANY, wxPoint(0, 0), size, wxBORDER_NONE), handlers_(std::move(handlers)) {
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &SkinPanel::OnPaint, this);
    Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& event) {
        // Captures only when not already held, since wx mouse capture nests and each capture needs
        // its own release.
        if (!HasCapture()) CaptureMouse();
        handlers_.press(ClientToScreen(event.GetPosition()));
    });
    Bind(wxEVT_MOTION, [this](wxMouseEvent& event) { handlers_.move(ClientToScreen(event.GetPosition())); });
    Bind(wxEVT_LEFT_UP, [this](wxMouseEvent&) {
        if (HasCapture()) ReleaseMouse();
        handlers_.release();
    });
    // Losing the capture to another window still ends the drag through release.
    Bind(wxEVT_MOUSE_CAPTURE_LOST, [this](wxMouseCaptureLostEvent&) { handlers_.release(); });
}

void SkinPanel::SetSkin(const wxBitmap& skin) {
    skin_ = skin;
    Refresh();
}

void SkinPanel::OnPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    // Outside the skin the window is cut away; the fuchsia only shows if shaping is missing.
    dc.SetBackground(wxBrush(wxColour(255, 0, 255)));
    dc.Clear();
    if (skin_.IsOk()) dc.DrawBitmap(skin_, 0, 0, false);
}

}  // namespace handset
