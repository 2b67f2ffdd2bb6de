#pragma once
#include <wx/bitmap.h>
#include <wx/colour.h>

namespace handset {

// The pictures of the keys, drawn by the program so no picture files are needed.
enum class KeyGlyph { Back, Home, Settings };

wxBitmap DrawKeyGlyph(KeyGlyph glyph, const wxSize& size);
// A rounded colour tile for a skin button.
wxBitmap DrawSwatch(const wxColour& colour, const wxSize& size);

}  // namespace handset
