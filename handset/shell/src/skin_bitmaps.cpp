#include "shell/skin_bitmaps.h"

namespace handset {

const std::array<SkinBitmap, kSkinCount>& SkinBitmaps() {
    // Swatches follow each skin's body colour, so a button shows what it puts on.
    static const std::array<SkinBitmap, kSkinCount> skins = {{
        {"body_picture/smartphoneK.bmp", {44, 44, 50}, ""},
        {"body_picture/smartphoneW.bmp", {240, 240, 236}, ""},
        {"body_picture/smartphoneB.bmp", {44, 96, 204}, ""},
        {"body_picture/smartphoneR.bmp", {212, 44, 56}, ""},
        {"body_picture/smartphoneY.bmp", {250, 214, 44}, ""},
        {"body_picture/smartphoneG.bmp", {52, 170, 84}, ""},
        {"body_picture/chocolate.bmp", {112, 66, 36}, ""},
        {"body_picture/slaim.bmp", {96, 200, 196}, ""},
        {"body_picture/transparency.bmp", {0, 0, 0}, "とうめい"},
    }};
    return skins;
}

}  // namespace handset
