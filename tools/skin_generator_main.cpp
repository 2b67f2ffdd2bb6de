// skin_generator FOLDER: writes the nine phone skins into FOLDER.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>

#include "demo_tools/bmp_image.h"
#include "demo_tools/skin_painter.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    try {
        const std::filesystem::path folder = argv[1];
        std::filesystem::create_directories(folder);
        // One bitmap per style, in SkinStyles order, named by the style's fileName; an existing
        // file of that name is truncated and rewritten.
        for (const auto& style : demo_tools::SkinStyles()) {
            const std::string bytes = demo_tools::EncodeBmp24(demo_tools::PaintSkin(style));
            std::ofstream out(folder / style.fileName, std::ios::binary | std::ios::trunc);
            out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
            // A failed open or write shows up here; skins already written are kept, and the run
            // stops with status 1.
            if (!out.flush()) {
                std::fprintf(stderr, "skin_generator: cannot write %s\n", (folder / style.fileName).c_str());
                return 1;
            }
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "skin_generator: %s\n", e.what());
        return 1;
    }
    return 0;
}
