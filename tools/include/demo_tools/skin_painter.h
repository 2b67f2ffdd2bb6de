#pragma once
#include <string>
#include <vector>

#include "demo_tools/bmp_image.h"

namespace demo_tools {

// Where the handset puts its screen and keys over the skin, so every skin frames them alike.
struct SkinLayout {
    static constexpr int kWidth = 400;
    static constexpr int kHeight = 730;
    static constexpr int kScreenLeft = 30, kScreenTop = 57, kScreenWidth = 340, kScreenHeight = 550;
    static constexpr int kKeysTop = 611, kKeysBottom = 657, kKeysLeft = 26, kKeysRight = 374;
    static constexpr int kPowerLeft = 286, kPowerTop = 22, kPowerWidth = 52, kPowerHeight = 17;
    // Below the screen the body stays plain down to here, where the keys sit.
    static constexpr int kKeyStripBottom = 700;
};

// The colour the window cuts out: every skin's surroundings, and its bottom-left pixel.
inline constexpr Rgb kCutOutColour{255, 0, 255};

enum class SkinFinish { Plain, Glass, Jelly, Chocolate };

struct SkinStyle {
    std::string fileName;  // in body_picture/
    Rgb body;
    Rgb rim;
    SkinFinish finish;
};

// The nine skins in the order of the skin-colour buttons; the first six are the start-up ones.
const std::vector<SkinStyle>& SkinStyles();

Image PaintSkin(const SkinStyle& style);

}  // namespace demo_tools
