#pragma once
#include <wx/timer.h>
#include <wx/window.h>

#include "mail/capture.h"

namespace handset {

// The camera panel: paints the camera's live preview while the camera previews and the panel shows.
class CameraPreview : public wxWindow {
public:
    // camera may be null (no capture device).
    CameraPreview(wxWindow* parent, const wxRect& place, handset::CaptureCamera* camera);

private:
    void OnTick(wxTimerEvent& event);
    void OnPaint(wxPaintEvent& event);

    handset::CaptureCamera* camera_;
    wxTimer timer_;
};

}  // namespace handset
