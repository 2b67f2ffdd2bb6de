#pragma once
#include <wx/bitmap.h>
#include <wx/panel.h>

#include <functional>

namespace handset {

// The phone's body: paints the skin and holds every other control. Mouse events reach it
// only where no child covers the skin, which makes the visible skin the drag handle.
class SkinPanel : public wxPanel {
public:
    struct MouseHandlers {
        std::function<void(const wxPoint& screen)> press;
        std::function<void(const wxPoint& screen)> move;  // hover or drag
        std::function<void()> release;
    };

    SkinPanel(wxWindow* parent, const wxSize& size, MouseHandlers handlers);
    void SetSkin(const wxBitmap& skin);

private:
    void OnPaint(wxPaintEvent& event);
    wxBitmap skin_;
    MouseHandlers handlers_;
};

}  // namespace handset
