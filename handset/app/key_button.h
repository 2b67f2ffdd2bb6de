#pragma once
#include <wx/bitmap.h>
#include <wx/window.h>

#include <functional>

namespace handset {

// A key drawn by the program itself (a picture or a caption at an exact pixel size, which
// themed buttons do not keep); a click released over it runs the handler.
class KeyButton : public wxWindow {
public:
    KeyButton(wxWindow* parent, const wxRect& place, std::function<void()> onClick);

    void SetPicture(const wxBitmap& picture);
    void SetCaption(const wxString& caption, const wxFont& font, const wxColour& text, const wxColour& face);

private:
    void OnPaint(wxPaintEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);

    std::function<void()> onClick_;
    wxBitmap picture_;
    wxString caption_;
    wxColour text_;
    wxColour face_;
    bool pressed_ = false;
};

}  // namespace handset
