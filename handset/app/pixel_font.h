#pragma once
#include <wx/font.h>

namespace handset {

// A Japanese-capable font at a size in pixels, as the phone's captions are specified.
wxFont PixelFont(int pixels, bool bold = false);

}  // namespace handset
