#pragma once
#include <array>
#include <string>

namespace handset {

// One of the nine skins of the skin-colour panel, in button order (row by row).
struct SkinBitmap {
    const char* file;         // relative to the data folder
    unsigned char swatch[3];  // the button's colour glyph (RGB)
    const char* caption;      // shown instead of a glyph; empty for the colour buttons
};

inline constexpr int kSkinCount = 9;

// SkinBitmaps: the first six are also the ones start-up chooses from.
const std::array<SkinBitmap, kSkinCount>& SkinBitmaps();

}  // namespace handset
