#pragma once
#include <string>
#include <vector>

#include "demo_tools/bmp_image.h"

namespace demo_tools {

// The profile site's pictures: "prof/illustration/illustration" + two digits + ".jpg", drawn
// at the 4:3 shape the profile lists show them in.
struct IllustrationLayout {
    static constexpr int kWidth = 160;
    static constexpr int kHeight = 120;
    static constexpr int kCount = 13;  // 00 (the picture of a profile without one) to 12
};

// "illustration07.jpg" for 7.
std::string IllustrationFileName(int number);

// Illustration `number` (0 .. kCount - 1); each one differs from every other.
Image PaintIllustration(int number);

}  // namespace demo_tools
