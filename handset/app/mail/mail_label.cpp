/*
 * A borderless label window that paints its own background rectangle and one line of caption in a
 * fixed text colour, either centred in its client area or at the top-left corner; SetCaption
 * stores the text and asks for a repaint.
 */
#include "mail_label.h"

#include <wx/dcbuffer.h>

namespace handset {

MailLabel::MailLabel(wxWindow* parent, const wxRect& place, const wxFont& font, const wxColour& text,
                     const wxColour& background, bool centred)
    : wxWindow(parent, wxID_ANY, place.GetPosition(), place.GetSize(), wxBORDER_NONE), text_(text), centred_(centred) {
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetFont(font);
    SetBackgroundColour(background);
    Bind(wxEVT_PAINT, &MailLabel::OnPaint, this);
}

void MailLabel::SetCaption(const wxString& caption) {
    caption_ = caption;
    Refresh();
}

void MailLabel::OnPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    const wxSize size = GetClientSize();
    dc.SetBrush(wxBrush(GetBackgroundColour()));
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.DrawRectangle(wxPoint(0, 0), size);
    dc.SetFont(GetFont());
    dc.SetTextForeground(text_);
    const wxSize extent = dc.GetTextExtent(caption_);
    // Centring example: a 340 x 31 label with text measuring 100 x 24 draws it at (120, 3); text
    // wider than the label gets a negative x and is clipped on both sides.
    dc.DrawText(caption_, centred_ ? (size.x - extent.x) / 2 : 0, centred_ ? (size.y - extent.y) / 2 : 0);
}

}  // namespace handset
