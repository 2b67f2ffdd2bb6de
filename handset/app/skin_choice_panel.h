#pragma once
#include <wx/panel.h>

#include <functional>

namespace handset {

// The skin-colour panel with its heading, the nine skin buttons and
// "メニューを表示".
class SkinChoicePanel : public wxPanel {
public:
    SkinChoicePanel(wxWindow* parent, std::function<void(int number)> onSkinButton, std::function<void()> onMenu);
};

}  // namespace handset
