#pragma once
// What the screen shows, read back as pixels: tests judge what a program drew, not only the
// files it wrote (a view that stopped drawing still stores what is typed).
#include <cstdio>
#include <iterator>
#include <ostream>
#include <sstream>
#include <string>

namespace e2e {

struct Rgb {
    int r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Rgb& c) {
    return out << '(' << c.r << ',' << c.g << ',' << c.b << ')';
}

// A picture read from an ImageMagick command that writes binary PPM to its output.
class Picture {
public:
    static Picture FromCommand(const std::string& command) {
        std::string bytes;
        if (FILE* pipe = ::popen(command.c_str(), "r")) {
            char buffer[65536];
            size_t n;
            while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) bytes.append(buffer, n);
            ::pclose(pipe);
        }
        Picture picture;
        std::istringstream in(bytes);
        std::string magic;
        int maxValue = 0;
        in >> magic >> picture.width_ >> picture.height_ >> maxValue;
        in.get();
        if (magic != "P6" || maxValue != 255) return Picture();
        picture.pixels_.assign(std::istreambuf_iterator<char>(in), {});
        if (picture.pixels_.size() < static_cast<size_t>(picture.width_) * picture.height_ * 3) return Picture();
        return picture;
    }
    // The part of the screen (display root) at x, y of this size.
    static Picture OfScreen(int x, int y, int width, int height) {
        return FromCommand("import -window root -crop " + std::to_string(width) + "x" + std::to_string(height) + "+" +
                           std::to_string(x) + "+" + std::to_string(y) + " -depth 8 ppm:- 2>/dev/null");
    }
    bool Ok() const { return width_ > 0; }
    int width() const { return width_; }
    int height() const { return height_; }
    Rgb At(int x, int y) const {
        const size_t i = (static_cast<size_t>(y) * width_ + x) * 3;
        return {static_cast<unsigned char>(pixels_[i]), static_cast<unsigned char>(pixels_[i + 1]),
                static_cast<unsigned char>(pixels_[i + 2])};
    }

private:
    int width_ = 0;
    int height_ = 0;
    std::string pixels_;
};

}  // namespace e2e
