// illustration_generator FOLDER: writes the profile site's illustrations 00 to 12 into FOLDER
// as JPEG files, encoded as the handset encodes its camera photos.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>

#include "demo_tools/illustration_painter.h"
#include "handset/camera.h"
#include "mail/capture.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    try {
        const std::filesystem::path folder = argv[1];
        std::filesystem::create_directories(folder);
        // Each illustration is painted and then flattened into a handset camera frame before
        // EncodeJpeg is called with 90, so the files are made the way the handset makes its
        // photos.
        for (int number = 0; number < demo_tools::IllustrationLayout::kCount; ++number) {
            const demo_tools::Image image = demo_tools::PaintIllustration(number);
            handset::CameraFrame frame{image.Width(), image.Height(), {}};
            for (int y = 0; y < image.Height(); ++y)
                for (int x = 0; x < image.Width(); ++x) {
                    const demo_tools::Rgb c = image.At(x, y);
                    // Pixels go in from the top row, left to right, three bytes each in r, g, b
                    // order; a 160 by 120 image gives 57,600 bytes.
                    frame.rgb.insert(frame.rgb.end(), {c.r, c.g, c.b});
                }
            const std::string bytes = handset::EncodeJpeg(frame, 90);
            const std::filesystem::path file = folder / demo_tools::IllustrationFileName(number);
            std::ofstream out(file, std::ios::binary | std::ios::trunc);
            out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
            // The flush result reports a file that could not be opened or written; illustrations
            // already written stay, and the run stops with status 1.
            if (!out.flush()) {
                std::fprintf(stderr, "illustration_generator: cannot write %s\n", file.c_str());
                return 1;
            }
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "illustration_generator: %s\n", e.what());
        return 1;
    }
    return 0;
}
