/*
 * Makes pixel-sized fonts in the IPAPGothic face, bold on request.
 */
#include "pixel_font.h"

namespace handset {

wxFont PixelFont(int pixels, bool bold) {
    wxFontInfo info(wxSize(0, pixels));
    info.FaceName("IPAPGothic");
    if (bold) info.Bold();
    return wxFont(info);
}

}  // namespace handset
