#pragma once
#include <wx/bitmap.h>
#include <wx/window.h>

#include <string>

#include "handset/camera.h"

namespace handset {

// imgPhoto: a 160 x 120 picture drawn at its top-left corner, not stretched.
class PhotoView : public wxWindow {
public:
    PhotoView(wxWindow* parent, const wxRect& place);
    // quilvane::IoError when the file is missing or no picture.
    void Load(const std::string& path);
    void Show(const handset::CameraFrame& frame);

private:
    void OnPaint(wxPaintEvent& event);
    wxBitmap picture_;
};

// The frame as a wx image (empty frame: an invalid image).
wxImage ToImage(const handset::CameraFrame& frame);

}  // namespace handset
