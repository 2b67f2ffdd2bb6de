#include "demo_tools/skin_painter.h"

#include <algorithm>

namespace demo_tools {

namespace {

using L = SkinLayout;

constexpr Rgb kScreenColour{18, 18, 24};
constexpr Rgb kCameraColour{28, 30, 44};
constexpr Rgb kLensColour{96, 104, 150};

// The phone body's outline.
constexpr int kBodyLeft = 6, kBodyTop = 4, kBodyRight = 394, kBodyBottom = 726, kBodyRadius = 48;
constexpr int kRimWidth = 5;

// A rounded rectangle [left, right) x [top, bottom) tested at pixel centres in doubled
// coordinates, so the outline is exact and identical on every run.
bool InRoundedRect(int x, int y, int left, int top, int right, int bottom, int radius) {
    if (x < left || x >= right || y < top || y >= bottom) return false;
    const int px = 2 * x + 1, py = 2 * y + 1;
    const int cx = std::clamp(px, 2 * (left + radius), 2 * (right - radius));
    const int cy = std::clamp(py, 2 * (top + radius), 2 * (bottom - radius));
    const long dx = px - cx, dy = py - cy;
    return dx * dx + dy * dy <= 4L * radius * radius;
}

bool InCircle(int x, int y, int cx, int cy, int radius) {
    const long dx = 2 * x + 1 - 2 * cx, dy = 2 * y + 1 - 2 * cy;
    return dx * dx + dy * dy <= 4L * radius * radius;
}

Rgb Mix(Rgb a, Rgb b, int percentOfB) {
    auto m = [percentOfB](int u, int v) {
        return static_cast<std::uint8_t>((u * (100 - percentOfB) + v * percentOfB) / 100);
    };
    return Rgb{m(a.r, b.r), m(a.g, b.g), m(a.b, b.b)};
}

// Mixing toward white or black can meet the cut-out colour only if a channel pattern
// matches it exactly; nudge such a pixel so that the body never gets holes.
Rgb NeverCutOut(Rgb c) {
    if (c == kCutOutColour) c.g = 1;
    return c;
}

void FillRect(Image& img, int left, int top, int right, int bottom, Rgb colour) {
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) img.Set(x, y, colour);
}

// The finish decorates the body around the screen, but not the strip where the keys sit.
void ApplyFinish(Image& img, const SkinStyle& style, int x, int y) {
    const Rgb white{255, 255, 255};
    switch (style.finish) {
        case SkinFinish::Plain:
            return;
        case SkinFinish::Glass:
            if ((x + y) % 96 < 10)
                img.Set(x, y, NeverCutOut(Mix(style.body, white, 45)));
            else if ((x + y) % 96 < 14)
                img.Set(x, y, NeverCutOut(Mix(style.body, white, 20)));
            return;
        case SkinFinish::Jelly:
            if (InCircle(x, y, 22, 120, 7) || InCircle(x, y, 378, 300, 5) || InCircle(x, y, 60, 30, 9) ||
                InCircle(x, y, 20, 500, 4) || InCircle(x, y, 350, 715, 5))
                img.Set(x, y, NeverCutOut(Mix(style.body, white, 60)));
            else if (y < 56 && x > 40 && x < 360 && y % 8 == 0)
                img.Set(x, y, NeverCutOut(Mix(style.body, white, 25)));
            return;
        case SkinFinish::Chocolate:
            if ((x - kBodyLeft) % 48 < 2 || (y - kBodyTop) % 48 < 2)
                img.Set(x, y, NeverCutOut(Mix(style.body, Rgb{}, 30)));
            return;
    }
}

}  // namespace

const std::vector<SkinStyle>& SkinStyles() {
    static const std::vector<SkinStyle> styles = {
        {"smartphoneK.bmp", {44, 44, 50}, {12, 12, 14}, SkinFinish::Plain},
        {"smartphoneW.bmp", {240, 240, 236}, {176, 176, 172}, SkinFinish::Plain},
        {"smartphoneB.bmp", {44, 96, 204}, {20, 46, 112}, SkinFinish::Plain},
        {"smartphoneR.bmp", {212, 44, 56}, {118, 20, 26}, SkinFinish::Plain},
        {"smartphoneY.bmp", {250, 214, 44}, {168, 138, 12}, SkinFinish::Plain},
        {"smartphoneG.bmp", {52, 170, 84}, {24, 94, 40}, SkinFinish::Plain},
        {"chocolate.bmp", {112, 66, 36}, {58, 32, 14}, SkinFinish::Chocolate},
        {"slaim.bmp", {96, 200, 196}, {38, 124, 150}, SkinFinish::Jelly},
        {"transparency.bmp", {214, 218, 224}, {158, 164, 172}, SkinFinish::Glass},
    };
    return styles;
}

Image PaintSkin(const SkinStyle& style) {
    Image img(L::kWidth, L::kHeight, kCutOutColour);

    for (int y = 0; y < L::kHeight; ++y) {
        for (int x = 0; x < L::kWidth; ++x) {
            if (!InRoundedRect(x, y, kBodyLeft, kBodyTop, kBodyRight, kBodyBottom, kBodyRadius)) continue;
            const bool inner = InRoundedRect(x, y, kBodyLeft + kRimWidth, kBodyTop + kRimWidth, kBodyRight - kRimWidth,
                                             kBodyBottom - kRimWidth, kBodyRadius - kRimWidth);
            img.Set(x, y, NeverCutOut(inner ? style.body : style.rim));
            const bool keyStrip = y >= L::kScreenTop + L::kScreenHeight && y < L::kKeyStripBottom;
            if (inner && !keyStrip) ApplyFinish(img, style, x, y);
        }
    }

    FillRect(img, L::kScreenLeft, L::kScreenTop, L::kScreenLeft + L::kScreenWidth, L::kScreenTop + L::kScreenHeight,
             kScreenColour);

    // Speaker slot and front camera above the screen, clear of the power key.
    const Rgb slot = NeverCutOut(Mix(style.rim, Rgb{}, 40));
    for (int y = 30; y < 38; ++y)
        for (int x = 160; x < 240; ++x)
            if (InRoundedRect(x, y, 160, 30, 240, 38, 4)) img.Set(x, y, slot);
    for (int y = 26; y < 44; ++y)
        for (int x = 116; x < 134; ++x)
            if (InCircle(x, y, 125, 35, 7)) img.Set(x, y, InCircle(x, y, 123, 33, 2) ? kLensColour : kCameraColour);

    // A short bar under the keys, as on phones without a hardware home button.
    for (int y = 706; y < 712; ++y)
        for (int x = 170; x < 230; ++x)
            if (InRoundedRect(x, y, 170, 706, 230, 712, 3)) img.Set(x, y, NeverCutOut(style.rim));
    return img;
}

}  // namespace demo_tools
