/*
 * A borderless window that fills with its background colour and paints one centred text in its own
 * font and colour.
 */
#include "caption_label.h"

#include <wx/dcclient.h>

namespace handset {

CaptionLabel::CaptionLabel(wxWindow* parent, const wxRect& place, const wxString& text, const wxFont& font,
                           const wxColour& textColour, const wxColour& background)
    : wxWindow(parent, wxID_ANY, place.GetPosition(), place.GetSize(), wxBORDER_NONE),
      text_(text),
      textColour_(textColour) {
    SetFont(font);
    SetBackgroundColour(background);
    Bind(wxEVT_PAINT, &CaptionLabel::OnPaint, this);
}

void CaptionLabel::OnPaint(wxPaintEvent&) {
    wxPaintDC dc(this);
    dc.SetFont(GetFont());
    dc.SetTextForeground(textColour_);
    const wxSize size = GetClientSize();
    const wxSize extent = dc.GetTextExtent(text_);
    // This puts half the spare space on each side; text larger than the window gets a negative
    // offset and is cut evenly at both edges.
    dc.DrawText(text_, (size.x - extent.x) / 2, (size.y - extent.y) / 2);
}

}  // namespace handset
