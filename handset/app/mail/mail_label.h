#pragma once
#include <wx/window.h>

namespace handset {

// A caption on the mail panel that paints its own background (themed labels on GTK paint
// none) and whose text the mail screens change.
class MailLabel : public wxWindow {
public:
    MailLabel(wxWindow* parent, const wxRect& place, const wxFont& font, const wxColour& text,
              const wxColour& background, bool centred);
    void SetCaption(const wxString& caption);

private:
    void OnPaint(wxPaintEvent& event);
    wxString caption_;
    wxColour text_;
    bool centred_;
};

}  // namespace handset
