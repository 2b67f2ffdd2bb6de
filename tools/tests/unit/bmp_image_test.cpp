/*
 * Checks the 24-bit BMP encoder byte by byte, and the bounds check on Image pixels. A 3 by 2
 * picture is encoded, and its 54-byte header and two padded rows are read back with little-endian
 * helpers. A 2 by 2 picture shows that At and Set throw std::out_of_range outside it.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "demo_tools/bmp_image.h"

namespace {

using demo_tools::EncodeBmp24;
using demo_tools::Image;
using demo_tools::Rgb;

// Reads a little-endian 32-bit value. The loop starts at the highest byte, at + 3, so that byte
// ends up most significant.
std::uint32_t U32(const std::string& bytes, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
    return v;
}
std::uint16_t U16(const std::string& bytes, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) | static_cast<unsigned char>(bytes[at + 1])
                                                                                  << 8);
}

// A width of 3 needs row padding (9 bytes -> 12) and shows whether rows run bottom-up.
TEST(EncodeBmp24, WritesHeaderRowsBottomUpInBgrOrderWithPadding) {
    Image img(3, 2, Rgb{});
    img.Set(0, 0, Rgb{1, 2, 3});      // top-left
    img.Set(2, 0, Rgb{4, 5, 6});      // top-right
    img.Set(0, 1, Rgb{255, 0, 255});  // bottom-left
    const std::string bmp = EncodeBmp24(img);

    // Each row holds 3 pixels of 3 bytes, which is 9, rounded up to a multiple of 4, which is 12.
    // Two rows after the 54-byte header give 78 bytes.
    ASSERT_EQ(bmp.size(), 54u + 2 * 12);
    EXPECT_EQ(bmp.substr(0, 2), "BM");
    EXPECT_EQ(U32(bmp, 2), bmp.size());
    EXPECT_EQ(U32(bmp, 10), 54u);
    EXPECT_EQ(U32(bmp, 14), 40u);
    EXPECT_EQ(U32(bmp, 18), 3u);
    EXPECT_EQ(U32(bmp, 22), 2u);
    EXPECT_EQ(U16(bmp, 26), 1);
    EXPECT_EQ(U16(bmp, 28), 24);
    EXPECT_EQ(U32(bmp, 30), 0u);
    EXPECT_EQ(U32(bmp, 34), 24u);

    // The bottom row is written first, at offset 54, and each pixel is stored blue, green, red.
    const std::string bottomRow = bmp.substr(54, 12);
    const std::string topRow = bmp.substr(66, 12);
    EXPECT_EQ(bottomRow, std::string("\xFF\x00\xFF\0\0\0\0\0\0\0\0\0", 12));
    EXPECT_EQ(topRow, std::string("\x03\x02\x01\0\0\0\x06\x05\x04\0\0\0", 12));
}

TEST(Image, RefusesPixelsOutsideIt) {
    Image img(2, 2, Rgb{});
    EXPECT_THROW(img.At(2, 0), std::out_of_range);
    EXPECT_THROW(img.Set(0, -1, Rgb{}), std::out_of_range);
}

}  // namespace
