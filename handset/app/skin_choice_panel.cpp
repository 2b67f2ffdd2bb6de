/*
 * Builds the skin-colour panel once, in its constructor: a heading, a grid of skin buttons, the
 * menu button and the maker caption, each placed by the phone_layout constants. Presses go only to
 * the two callbacks given, and the panel keeps no state of its own.
 */
#include "skin_choice_panel.h"

#include <wx/button.h>
#include <wx/settings.h>

#include "caption_label.h"
#include "key_button.h"
#include "key_glyphs.h"
#include "phone_layout.h"
#include "pixel_font.h"
#include "shell/skin_bitmaps.h"

namespace handset {

namespace {
const char* const kMakerName = "Quilvane 教材工房";
}

SkinChoicePanel::SkinChoicePanel(wxWindow* parent, std::function<void(int)> onSkinButton, std::function<void()> onMenu)
    : wxPanel(parent, wxID_ANY, handset::kSkinChoice.GetPosition(), handset::kSkinChoice.GetSize(), wxBORDER_NONE) {
    SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_GRADIENTACTIVECAPTION));

    new CaptionLabel(this, handset::kSkinChoiceHeading, wxString::FromUTF8("色の選択"), PixelFont(21, true), *wxWHITE,
                     wxColour(0, 0, 255));

    auto* buttonArea = new wxPanel(this, wxID_ANY, handset::kSkinButtonArea.GetPosition(),
                                   handset::kSkinButtonArea.GetSize(), wxBORDER_NONE);
    buttonArea->SetBackgroundColour(wxColour(255, 251, 240));
    const wxSize side(handset::kSkinButtonSide, handset::kSkinButtonSide);
    // Buttons fill the 3 x 3 grid row by row: i = 4 lands at column 121, row 101 and reports
    // number 5; kSkinCount must not exceed nine, the size of the grid tables.
    for (int i = 0; i < handset::kSkinCount; ++i) {
        const handset::SkinBitmap& skin = handset::SkinBitmaps()[i];
        const wxRect place(wxPoint(handset::kSkinButtonColumns[i % 3], handset::kSkinButtonRows[i / 3]), side);
        // number is captured by value as i + 1, so each button reports its own 1-based number.
        auto* button = new KeyButton(buttonArea, place, [onSkinButton, number = i + 1] { onSkinButton(number); });
        button->SetName(wxString::Format("skinButton%d", i + 1));
        // A skin with a non-empty caption shows that text; otherwise the button shows the skin's
        // colour swatch.
        if (*skin.caption)
            button->SetCaption(wxString::FromUTF8(skin.caption), PixelFont(13), *wxBLACK, wxColour(236, 236, 236));
        else
            button->SetPicture(DrawSwatch(wxColour(skin.swatch[0], skin.swatch[1], skin.swatch[2]), side));
    }

    auto* menu = new wxButton(this, wxID_ANY, wxString::FromUTF8("メニューを表示"), handset::kMenuButton.GetPosition(),
                              handset::kMenuButton.GetSize());
    menu->SetFont(PixelFont(16));
    menu->Bind(wxEVT_BUTTON, [onMenu](wxCommandEvent&) { onMenu(); });

    new CaptionLabel(this, handset::kMakerCaption, wxString::FromUTF8(kMakerName), PixelFont(12), *wxBLACK,
                     wxColour(135, 206, 235));
}

}  // namespace handset
