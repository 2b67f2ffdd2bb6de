#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace demo_tools {

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

// A picture held as rows from the top, for painting pixel by pixel.
class Image {
public:
    Image(int width, int height, Rgb fill);
    int Width() const { return width_; }
    int Height() const { return height_; }
    Rgb At(int x, int y) const { return pixels_[Index(x, y)]; }
    void Set(int x, int y, Rgb colour) { pixels_[Index(x, y)] = colour; }

private:
    std::size_t Index(int x, int y) const;
    int width_;
    int height_;
    std::vector<Rgb> pixels_;
};

// The bytes of an uncompressed 24-bit Windows bitmap (rows bottom-up, each padded to four
// bytes), as the handset loads its skins.
std::string EncodeBmp24(const Image& image);

}  // namespace demo_tools
