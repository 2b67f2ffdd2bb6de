#pragma once
#include <string>

namespace demo_tools {

// A small JPEG picture (a colour gradient) as file bytes, for mail photos of generated data.
std::string SamplePhotoJpeg(int width, int height);

}  // namespace demo_tools
