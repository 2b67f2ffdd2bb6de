/*
 * Checks the illustration file names, and that PaintIllustration gives thirteen distinct 160 by
 * 120 pictures while numbers outside 0 to 12 throw std::out_of_range.
 */
#include "demo_tools/illustration_painter.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace demo_tools {
namespace {

TEST(IllustrationPainter, NamesCarryTwoDigits) {
    EXPECT_EQ(IllustrationFileName(0), "illustration00.jpg");
    EXPECT_EQ(IllustrationFileName(7), "illustration07.jpg");
    EXPECT_EQ(IllustrationFileName(12), "illustration12.jpg");
}

// Pixels that differ by more than JPEG noise between two pictures.
int ClearlyDifferentPixels(const Image& a, const Image& b) {
    // Sums the absolute differences of red, green and blue, and counts a pixel when that sum
    // exceeds 60. Both images are assumed to have the size of a.
    int n = 0;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x) {
            const Rgb p = a.At(x, y), q = b.At(x, y);
            if (std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 60) ++n;
        }
    return n;
}

TEST(IllustrationPainter, ThirteenPicturesOfTheListShapeThatAPupilCanTellApart) {
    std::vector<Image> pictures;
    for (int number = 0; number < IllustrationLayout::kCount; ++number) {
        pictures.push_back(PaintIllustration(number));
        EXPECT_EQ(pictures.back().Width(), 160);
        EXPECT_EQ(pictures.back().Height(), 120);
    }
    for (std::size_t i = 0; i < pictures.size(); ++i)
        for (std::size_t j = i + 1; j < pictures.size(); ++j)
            EXPECT_GT(ClearlyDifferentPixels(pictures[i], pictures[j]), 160 * 120 / 10) << i << " and " << j;
    EXPECT_THROW(PaintIllustration(13), std::out_of_range);
    EXPECT_THROW(PaintIllustration(-1), std::out_of_range);
}

}  // namespace
}  // namespace demo_tools
