/*
 * Checks the skins that PaintSkin draws. Each style from SkinStyles is painted once and cached.
 * Parameterised tests then check each skin's size and cut-out corners, that every cut-out pixel
 * joins the bottom-left one, and that the screen, keys and power key lie on solid body colour. Two
 * plain tests check the order of the file names and that the body colours are distinct and never
 * the cut-out colour.
 */
#include <gtest/gtest.h>

#include <queue>
#include <set>
#include <tuple>
#include <vector>

#include "demo_tools/skin_painter.h"

namespace {

using demo_tools::Image;
using demo_tools::kCutOutColour;
using demo_tools::PaintSkin;
using demo_tools::Rgb;
using demo_tools::SkinLayout;
using demo_tools::SkinStyles;

// The parameter is an index into SkinStyles, so the same index picks both the painted image and
// its style.
class EverySkin : public ::testing::TestWithParam<std::size_t> {
protected:
    static const Image& Skin(std::size_t i) {
        // A function-local static, so every style is painted once on first use and shared by all
        // test instances; at() throws for an index past the styles instead of reading out of
        // bounds.
        static std::vector<Image> painted = [] {
            std::vector<Image> v;
            for (const auto& style : SkinStyles()) v.push_back(PaintSkin(style));
            return v;
        }();
        return painted.at(i);
    }
};

// Comparing whole vectors checks the count and the order of the names, not just that they are
// present.
TEST(SkinStyles, AreTheNineSkinFilesInButtonOrder) {
    const std::vector<std::string> expected = {"smartphoneK.bmp", "smartphoneW.bmp", "smartphoneB.bmp",
                                               "smartphoneR.bmp", "smartphoneY.bmp", "smartphoneG.bmp",
                                               "chocolate.bmp",   "slaim.bmp",       "transparency.bmp"};
    std::vector<std::string> names;
    for (const auto& s : SkinStyles()) names.push_back(s.fileName);
    EXPECT_EQ(names, expected);
}

TEST_P(EverySkin, HasTheSkinSizeAndCutsOutItsCorners) {
    const Image& skin = Skin(GetParam());
    ASSERT_EQ(skin.Width(), SkinLayout::kWidth);
    ASSERT_EQ(skin.Height(), SkinLayout::kHeight);
    // The bottom-left pixel names the transparent colour; it must be the cut-out colour.
    EXPECT_EQ(skin.At(0, SkinLayout::kHeight - 1), kCutOutColour);
    EXPECT_EQ(skin.At(0, 0), kCutOutColour);
    EXPECT_EQ(skin.At(SkinLayout::kWidth - 1, 0), kCutOutColour);
    EXPECT_EQ(skin.At(SkinLayout::kWidth - 1, SkinLayout::kHeight - 1), kCutOutColour);
}

// Every cut-out pixel must be reachable from the surroundings: a hole in the body would
// become a hole in the window.
TEST_P(EverySkin, BodyHasNoHoles) {
    const Image& skin = Skin(GetParam());
    const int w = skin.Width(), h = skin.Height();
    // The flood fill marks a pixel when it is queued, at index y*w+x, so no pixel is counted
    // twice; it starts at the bottom-left pixel, which the test above requires to be cut-out.
    std::vector<char> seen(static_cast<std::size_t>(w) * h, 0);
    std::queue<std::pair<int, int>> todo;
    todo.push({0, h - 1});
    seen[static_cast<std::size_t>(h - 1) * w] = 1;
    long reached = 0;
    while (!todo.empty()) {
        auto [x, y] = todo.front();
        todo.pop();
        ++reached;
        // Only the four direct neighbours count, so a cut-out pixel that touches the outside only
        // at a diagonal is reported as a hole.
        for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
            const int nx = x + dx, ny = y + dy;
            if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
            auto& s = seen[static_cast<std::size_t>(ny) * w + nx];
            if (!s && skin.At(nx, ny) == kCutOutColour) {
                s = 1;
                todo.push({nx, ny});
            }
        }
    }
    long cutOut = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) cutOut += skin.At(x, y) == kCutOutColour;
    // Three cut-out pixels enclosed by body would leave reached at cutOut-3 and fail here.
    EXPECT_EQ(reached, cutOut);
}

// The browser, keys and power key sit on the skin; none of them may hang over a cut-out.
TEST_P(EverySkin, FramesScreenKeysAndPowerKey) {
    const Image& skin = Skin(GetParam());
    using L = SkinLayout;
    // Each rectangle is left, top, exclusive right, exclusive bottom; the screen's rectangle is
    // widened by 8 pixels on every side to include its frame.
    const std::vector<std::tuple<int, int, int, int>> covered = {
        {L::kScreenLeft - 8, L::kScreenTop - 8, L::kScreenLeft + L::kScreenWidth + 8,
         L::kScreenTop + L::kScreenHeight + 8},
        {L::kKeysLeft, L::kKeysTop, L::kKeysRight, L::kKeysBottom},
        {L::kPowerLeft, L::kPowerTop, L::kPowerLeft + L::kPowerWidth, L::kPowerTop + L::kPowerHeight},
    };
    for (auto [l, t, r, b] : covered)
        for (int y = t; y < b; ++y)
            for (int x = l; x < r; ++x) ASSERT_NE(skin.At(x, y), kCutOutColour) << x << "," << y;

    // The screen area is one dark colour up to its edges and no further.
    const Rgb screen = skin.At(L::kScreenLeft, L::kScreenTop);
    // The channel sum must be under 120; for example (40,40,39) sums to 119 and passes.
    EXPECT_LT(screen.r + screen.g + screen.b, 120);
    for (int y = L::kScreenTop; y < L::kScreenTop + L::kScreenHeight; ++y)
        for (int x = L::kScreenLeft; x < L::kScreenLeft + L::kScreenWidth; ++x) ASSERT_EQ(skin.At(x, y), screen);
    // One pixel left, one right and one below the screen, at fixed row 300 and column 200, must
    // differ from the screen colour, so that colour stops exactly at the edges.
    EXPECT_NE(skin.At(L::kScreenLeft - 1, 300), screen);
    EXPECT_NE(skin.At(L::kScreenLeft + L::kScreenWidth, 300), screen);
    EXPECT_NE(skin.At(200, L::kScreenTop + L::kScreenHeight), screen);

    // Below the screen, where the keys sit, the body is plain.
    const Rgb body = SkinStyles()[GetParam()].body;
    // From the screen's bottom edge down to kKeyStripBottom, across the keys' width, every pixel
    // must be this style's own body colour.
    for (int y = L::kScreenTop + L::kScreenHeight; y < L::kKeyStripBottom; ++y)
        for (int x = L::kKeysLeft; x < L::kKeysRight; ++x) ASSERT_EQ(skin.At(x, y), body) << x << "," << y;
}

// The range is half-open, giving indexes 0 to 8, one for each of the nine styles named in the
// first test.
INSTANTIATE_TEST_SUITE_P(Skins, EverySkin, ::testing::Range<std::size_t>(0, 9));

TEST(SkinStyles, BodiesDifferAndNeverUseTheCutOutColour) {
    std::set<std::tuple<int, int, int>> bodies;
    for (const auto& s : SkinStyles()) {
        EXPECT_NE(s.body, kCutOutColour);
        EXPECT_NE(s.rim, kCutOutColour);
        bodies.insert({s.body.r, s.body.g, s.body.b});
    }
    // Equal body colours would collapse into one tuple in the set, so a size equal to the style
    // count means every body colour is distinct.
    EXPECT_EQ(bodies.size(), SkinStyles().size());
}

}  // namespace
