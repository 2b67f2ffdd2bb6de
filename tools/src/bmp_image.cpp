/*
 * Keeps a picture as a vector of Rgb, one row after another from the top, with every pixel access
 * checked against the size, and turns it into the bytes of a 24-bit uncompressed bitmap.
 * EncodeBmp24 writes the 14-byte file header and the 40-byte info header in little-endian order.
 * It then writes the rows from the bottom one up, each pixel as blue, green, red, and pads each
 * row with zero bytes to a multiple of four.
 */
#include "demo_tools/bmp_image.h"

#include <stdexcept>

namespace demo_tools {

Image::Image(int width, int height, Rgb fill)
    : width_(width), height_(height), pixels_(static_cast<std::size_t>(width) * height, fill) {
    // A width or height below one throws, so an Image always has at least one pixel.
    if (width <= 0 || height <= 0) throw std::invalid_argument("an image needs a positive size");
}

std::size_t Image::Index(int x, int y) const {
    // At and Set both go through this check, so any coordinate outside the image throws; y counts
    // rows from the top, so (2, 1) in a 5-wide image is index 7.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) throw std::out_of_range("pixel outside the image");
    return static_cast<std::size_t>(y) * width_ + x;
}

namespace {

void PutLittleEndian(std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

}  // namespace

std::string EncodeBmp24(const Image& image) {
    constexpr std::uint32_t kHeaderBytes = 14 + 40;
    // Three bytes per pixel, rounded up to a multiple of four: width 5 gives 15, rounded to 16,
    // while width 400 gives 1200, already aligned.
    const std::uint32_t rowBytes = (static_cast<std::uint32_t>(image.Width()) * 3 + 3) / 4 * 4;
    const std::uint32_t pixelBytes = rowBytes * static_cast<std::uint32_t>(image.Height());

    std::string out;
    out.reserve(kHeaderBytes + pixelBytes);
    out += "BM";
    PutLittleEndian(out, kHeaderBytes + pixelBytes, 4);
    PutLittleEndian(out, 0, 4);             // reserved
    PutLittleEndian(out, kHeaderBytes, 4);  // offset of the pixels
    PutLittleEndian(out, 40, 4);            // size of this info header
    PutLittleEndian(out, static_cast<std::uint32_t>(image.Width()), 4);
    PutLittleEndian(out, static_cast<std::uint32_t>(image.Height()), 4);  // positive: bottom-up
    PutLittleEndian(out, 1, 2);                                           // planes
    PutLittleEndian(out, 24, 2);                                          // bits per pixel
    PutLittleEndian(out, 0, 4);                                           // no compression
    PutLittleEndian(out, pixelBytes, 4);
    PutLittleEndian(out, 2835, 4);  // 72 dpi, both ways
    PutLittleEndian(out, 2835, 4);
    PutLittleEndian(out, 0, 4);  // no palette
    PutLittleEndian(out, 0, 4);

    for (int y = image.Height() - 1; y >= 0; --y) {
        std::uint32_t written = 0;
        for (int x = 0; x < image.Width(); ++x) {
            const Rgb p = image.At(x, y);
            out.push_back(static_cast<char>(p.b));
            out.push_back(static_cast<char>(p.g));
            out.push_back(static_cast<char>(p.r));
            written += 3;
        }
        // Adds rowBytes minus written zero bytes, from 0 to 3 per row.
        out.append(rowBytes - written, '\0');
    }
    return out;
}

}  // namespace demo_tools
