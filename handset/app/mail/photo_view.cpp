/*
 * Shows one still picture in a black panel, drawn at its top-left corner and not scaled. Load
 * reads the picture from a file and Show takes a camera frame; each replaces the bitmap and
 * repaints. ToImage turns a camera frame into a wx image and also serves the camera preview.
 */
#include "photo_view.h"

#include <wx/dcbuffer.h>
#include <wx/image.h>
#include <wx/log.h>

#include "quilvane/errors.h"

namespace handset {

PhotoView::PhotoView(wxWindow* parent, const wxRect& place)
    : wxWindow(parent, wxID_ANY, place.GetPosition(), place.GetSize(), wxBORDER_NONE) {
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetBackgroundColour(*wxBLACK);
    Bind(wxEVT_PAINT, &PhotoView::OnPaint, this);
}

void PhotoView::Load(const std::string& path) {
    // Registers the JPEG handler on first use, so later loads find it already there.
    if (!wxImage::FindHandler(wxBITMAP_TYPE_JPEG)) wxImage::AddHandler(new wxJPEGHandler);
    wxLogNull quiet;  // the failure is reported once, as the error of the event
    wxImage image;
    if (!image.LoadFile(wxString::FromUTF8(path)) || !image.IsOk())
        throw quilvane::IoError("Cannot load picture " + path);
    picture_ = wxBitmap(image);
    Refresh();
}

void PhotoView::Show(const handset::CameraFrame& frame) {
    const wxImage image = ToImage(frame);
    // A frame that yields no image clears the picture, leaving plain black.
    picture_ = image.IsOk() ? wxBitmap(image) : wxBitmap();
    Refresh();
}

void PhotoView::OnPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    dc.SetBackground(wxBrush(GetBackgroundColour()));
    dc.Clear();
    if (picture_.IsOk()) dc.DrawBitmap(picture_, 0, 0, false);
}

wxImage ToImage(const handset::CameraFrame& frame) {
    if (frame.empty()) return wxImage();
    wxImage image(frame.width, frame.height, false);
    // Copies exactly width x height x 3 bytes: a 160 x 120 frame gives 57,600, and rgb must hold
    // at least that many.
    std::copy(frame.rgb.begin(), frame.rgb.begin() + static_cast<std::ptrdiff_t>(frame.width) * frame.height * 3,
              image.GetData());
    return image;
}

}  // namespace handset
