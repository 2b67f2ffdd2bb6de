/*
 * Makes a synthetic photo as JPEG bytes: red rises across the width, green down the height, blue
 * stays at 160, and the frame is encoded at quality 75.
 */
#include "demo_tools/sample_photo.h"

#include "mail/capture.h"

namespace demo_tools {

std::string SamplePhotoJpeg(int width, int height) {
    handset::CameraFrame frame;
    frame.width = width;
    frame.height = height;
    frame.rgb.resize(static_cast<std::size_t>(width) * height * 3);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            unsigned char* pixel = &frame.rgb[(static_cast<std::size_t>(y) * width + x) * 3];
            // E.g. width 160, x = 80: 255 * 80 / 160 = 127.
            pixel[0] = static_cast<unsigned char>(255 * x / width);
            pixel[1] = static_cast<unsigned char>(255 * y / height);
            pixel[2] = 160;
        }
    return handset::EncodeJpeg(frame, 75);
}

}  // namespace demo_tools
