/*
 * Paints a camera's live preview into a black panel. A timer asks for a repaint only while the
 * panel is on screen and the camera previews, and each paint clears to black and draws the current
 * preview frame, unscaled, at the top-left corner.
 */
#include "camera_preview.h"

#include <wx/dcbuffer.h>

#include "photo_view.h"

namespace handset {

namespace {
// 33 ms per tick gives about thirty repaints a second.
constexpr int kPreviewMs = 33;
}

CameraPreview::CameraPreview(wxWindow* parent, const wxRect& place, handset::CaptureCamera* camera)
    : wxWindow(parent, wxID_ANY, place.GetPosition(), place.GetSize(), wxBORDER_NONE), camera_(camera), timer_(this) {
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetBackgroundColour(*wxBLACK);
    Bind(wxEVT_PAINT, &CameraPreview::OnPaint, this);
    Bind(wxEVT_TIMER, &CameraPreview::OnTick, this);
    // With no camera the timer never starts, so OnTick never reaches camera_ while it is null.
    if (camera_) timer_.Start(kPreviewMs);
}

void CameraPreview::OnTick(wxTimerEvent&) {
    if (IsShownOnScreen() && camera_->Previewing()) Refresh(false);
}

void CameraPreview::OnPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    dc.SetBackground(wxBrush(GetBackgroundColour()));
    dc.Clear();
    if (!camera_ || !camera_->Previewing()) return;
    const wxImage image = ToImage(camera_->PreviewFrame());
    if (image.IsOk()) dc.DrawBitmap(wxBitmap(image), 0, 0, false);
}

}  // namespace handset
