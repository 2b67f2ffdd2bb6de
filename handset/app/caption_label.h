#pragma once
#include <wx/window.h>

namespace handset {

// A label that paints its own background and centres its text (themed labels on GTK draw
// no background of their own).
class CaptionLabel : public wxWindow {
public:
    CaptionLabel(wxWindow* parent, const wxRect& place, const wxString& text, const wxFont& font,
                 const wxColour& textColour, const wxColour& background);

private:
    void OnPaint(wxPaintEvent& event);
    wxString text_;
    wxColour textColour_;
};

}  // namespace handset
