/*
 * Paints the small illustrations from a fixed list of pictures, each a background colour plus
 * filled ellipses and polygons painted in order. PaintIllustration builds the list once, then for
 * every pixel takes a 4 by 4 grid of sample points, gives each the colour of the last shape
 * containing it, and averages the grid into the pixel. IllustrationFileName gives the matching
 * two-digit file name for a picture number.
 */
#include "demo_tools/illustration_painter.h"

#include <cmath>
#include <numbers>
#include <cstdio>
#include <stdexcept>

namespace demo_tools {

namespace {

struct Point {
    double x, y;
};

// One filled shape of a picture, in the picture's pixel coordinates.
struct Shape {
    enum class Kind { Ellipse, Polygon } kind;
    Rgb colour;
    std::vector<Point> points;  // Ellipse: {centre, radii}; Polygon: the corners in order
};

Shape Ellipse(Rgb colour, double cx, double cy, double rx, double ry) {
    return {Shape::Kind::Ellipse, colour, {{cx, cy}, {rx, ry}}};
}
Shape Circle(Rgb colour, double cx, double cy, double r) { return Ellipse(colour, cx, cy, r, r); }
Shape Polygon(Rgb colour, std::vector<Point> corners) { return {Shape::Kind::Polygon, colour, std::move(corners)}; }
// The direction of the corners does not matter to the even-odd test in Inside.
Shape Rect(Rgb colour, double left, double top, double right, double bottom) {
    return Polygon(colour, {{left, top}, {right, top}, {right, bottom}, {left, bottom}});
}
// A regular star of `tips` points.
Shape Star(Rgb colour, double cx, double cy, double outer, double inner, int tips) {
    // Corners alternate between the outer and inner radius, 2 * tips in all, starting at angle
    // -pi/2 (the smallest y) and stepping pi / tips; for 5 tips each step is 36 degrees, so outer
    // tips lie 72 degrees apart.
    std::vector<Point> corners;
    for (int i = 0; i < 2 * tips; ++i) {
        const double angle = -std::numbers::pi / 2 + i * std::numbers::pi / tips;
        const double r = i % 2 == 0 ? outer : inner;
        corners.push_back({cx + r * std::cos(angle), cy + r * std::sin(angle)});
    }
    return Polygon(colour, std::move(corners));
}

bool Inside(const Shape& shape, double x, double y) {
    if (shape.kind == Shape::Kind::Ellipse) {
        // Scales the offset by the radii so the ellipse becomes the unit circle; with centre (80,
        // 66) and radii (44, 38), the point (124, 66) gives dx = 1, dy = 0, on the edge and
        // counted inside.
        const double dx = (x - shape.points[0].x) / shape.points[1].x;
        const double dy = (y - shape.points[0].y) / shape.points[1].y;
        return dx * dx + dy * dy <= 1.0;
    }
    // Even-odd rule: a ray to the right crosses the outline an odd number of times.
    bool inside = false;
    const auto& p = shape.points;
    // j trails i by one, starting at the last corner, so each pass tests the edge from p[j] to
    // p[i], including the closing edge back to the first corner.
    for (std::size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) {
        // The edge must straddle the horizontal line at y, which also keeps the division from
        // seeing equal y values; a crossing counts when the point lies left of where the edge
        // meets that line.
        if ((p[i].y > y) != (p[j].y > y) && x < (p[j].x - p[i].x) * (y - p[i].y) / (p[j].y - p[i].y) + p[i].x)
            inside = !inside;
    }
    return inside;
}

struct Picture {
    Rgb background;
    std::vector<Shape> shapes;  // painted in order, later over earlier
};

constexpr Rgb kBlack{40, 34, 34}, kWhite{255, 255, 255}, kPink{246, 150, 170};

// The index in the returned list is the illustration number; later shapes cover earlier ones, e.g.
// the moon's circle in the background colour bites a crescent out of the yellow one.
std::vector<Picture> Pictures() {
    const Rgb orange{240, 160, 70}, brown{170, 110, 60}, darkBrown{110, 70, 40}, cream{245, 225, 190};
    return {
        // 00: nobody in particular, for a profile without a picture.
        {{222, 226, 232}, {Circle({170, 176, 186}, 80, 48, 22), Ellipse({170, 176, 186}, 80, 118, 44, 40)}},
        // 01: a cat.
        {{255, 236, 200},
         {Polygon(orange, {{44, 52}, {50, 12}, {76, 36}}), Polygon(orange, {{116, 52}, {110, 12}, {84, 36}}),
          Ellipse(orange, 80, 66, 44, 38), Ellipse(kBlack, 64, 60, 5, 8), Ellipse(kBlack, 96, 60, 5, 8),
          Polygon(kPink, {{74, 74}, {86, 74}, {80, 81}}), Rect(kBlack, 40, 78, 62, 80), Rect(kBlack, 98, 78, 120, 80)}},
        // 02: a dog.
        {{214, 238, 255},
         {Ellipse(brown, 80, 64, 40, 40), Ellipse(darkBrown, 42, 60, 13, 28), Ellipse(darkBrown, 118, 60, 13, 28),
          Ellipse(cream, 80, 80, 20, 15), Ellipse(kBlack, 66, 56, 5, 6), Ellipse(kBlack, 94, 56, 5, 6),
          Ellipse(kBlack, 80, 74, 7, 5), Ellipse({230, 90, 100}, 80, 90, 6, 5)}},
        // 03: a rabbit.
        {{255, 222, 232},
         {Ellipse(kWhite, 64, 32, 10, 30), Ellipse(kWhite, 96, 32, 10, 30), Ellipse(kPink, 64, 34, 5, 22),
          Ellipse(kPink, 96, 34, 5, 22), Ellipse(kWhite, 80, 80, 36, 32), Circle(kBlack, 67, 76, 5),
          Circle(kBlack, 93, 76, 5), Ellipse(kPink, 80, 88, 5, 4)}},
        // 04: a bear.
        {{226, 246, 214},
         {Circle(brown, 48, 36, 16), Circle(brown, 112, 36, 16), Circle(cream, 48, 36, 8), Circle(cream, 112, 36, 8),
          Ellipse(brown, 80, 66, 42, 40), Ellipse(cream, 80, 82, 18, 14), Circle(kBlack, 64, 58, 5),
          Circle(kBlack, 96, 58, 5), Ellipse(kBlack, 80, 76, 7, 5)}},
        // 05: a star.
        {{40, 52, 110},
         {Star({255, 214, 60}, 80, 64, 50, 21, 5), Circle(kWhite, 24, 24, 2), Circle(kWhite, 136, 100, 2)}},
        // 06: a heart.
        {{255, 228, 236},
         {Circle({226, 50, 80}, 60, 48, 24), Circle({226, 50, 80}, 100, 48, 24),
          Polygon({226, 50, 80}, {{37, 55}, {123, 55}, {80, 104}}), Circle({255, 150, 170}, 56, 42, 7)}},
        // 07: a flower.
        {{220, 244, 255},
         {Rect({70, 160, 70}, 77, 60, 83, 118), Ellipse({70, 160, 70}, 96, 96, 14, 6),
          Circle({250, 120, 160}, 80, 28, 15), Circle({250, 120, 160}, 101, 43, 15),
          Circle({250, 120, 160}, 93, 68, 15), Circle({250, 120, 160}, 67, 68, 15), Circle({250, 120, 160}, 59, 43, 15),
          Circle({255, 210, 60}, 80, 48, 13)}},
        // 08: the sun.
        {{140, 200, 250},
         {Star({255, 170, 40}, 80, 60, 56, 34, 12), Circle({255, 214, 60}, 80, 60, 32), Circle(kBlack, 70, 54, 4),
          Circle(kBlack, 90, 54, 4), Ellipse({240, 120, 60}, 80, 70, 10, 4)}},
        // 09: the moon.
        {{28, 36, 80},
         {Circle({250, 230, 130}, 74, 60, 40), Circle({28, 36, 80}, 94, 48, 36), Star(kWhite, 126, 30, 8, 3, 4),
          Star(kWhite, 128, 92, 6, 2, 4), Star(kWhite, 30, 22, 5, 2, 4)}},
        // 10: a note of music.
        {{236, 226, 255},
         {Ellipse({110, 60, 170}, 60, 92, 17, 12), Rect({110, 60, 170}, 72, 24, 78, 92),
          Polygon({110, 60, 170}, {{78, 24}, {108, 40}, {108, 54}, {78, 40}}), Ellipse({110, 60, 170}, 112, 82, 11, 8),
          Rect({110, 60, 170}, 119, 44, 123, 82)}},
        // 11: a football on the grass.
        {{150, 210, 250},
         {Rect({80, 170, 80}, 0, 92, 160, 120), Circle(kBlack, 80, 62, 38), Circle(kWhite, 80, 62, 36),
          Star(kBlack, 80, 62, 14, 11, 5), Polygon(kBlack, {{46, 50}, {54, 44}, {56, 56}, {48, 62}}),
          Polygon(kBlack, {{114, 50}, {106, 44}, {104, 56}, {112, 62}}),
          Polygon(kBlack, {{70, 92}, {90, 92}, {88, 98}, {72, 98}})}},
        // 12: a fish.
        {{170, 225, 250},
         {Polygon({60, 140, 220}, {{108, 60}, {144, 34}, {144, 86}}), Ellipse({60, 140, 220}, 74, 60, 44, 28),
          Ellipse({120, 190, 245}, 70, 70, 26, 10), Circle(kWhite, 50, 54, 8), Circle(kBlack, 48, 54, 4),
          Circle(kWhite, 30, 24, 4), Circle(kWhite, 22, 12, 3)}},
    };
}

}  // namespace

// %02d pads to two digits: 7 gives illustration07.jpg, 12 gives illustration12.jpg.
std::string IllustrationFileName(int number) {
    char name[32];
    std::snprintf(name, sizeof name, "illustration%02d.jpg", number);
    return name;
}

Image PaintIllustration(int number) {
    // Built once on the first call and shared by every later call.
    static const std::vector<Picture> pictures = Pictures();
    if (number < 0 || number >= static_cast<int>(pictures.size())) throw std::out_of_range("no such illustration");
    const Picture& picture = pictures[static_cast<std::size_t>(number)];
    constexpr int kSamples = 4;  // per axis: smooth edges without blur
    Image image(IllustrationLayout::kWidth, IllustrationLayout::kHeight, picture.background);
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x) {
            int r = 0, g = 0, b = 0;
            for (int sy = 0; sy < kSamples; ++sy)
                for (int sx = 0; sx < kSamples; ++sx) {
                    // Sample points sit at the centres of a 4 by 4 subgrid, e.g. for pixel x = 10
                    // at 10.125, 10.375, 10.625 and 10.875.
                    const double px = x + (sx + 0.5) / kSamples, py = y + (sy + 0.5) / kSamples;
                    Rgb colour = picture.background;
                    for (const Shape& shape : picture.shapes)
                        if (Inside(shape, px, py)) colour = shape.colour;
                    r += colour.r, g += colour.g, b += colour.b;
                }
            constexpr int n = kSamples * kSamples;
            // The average truncates: a channel with 8 samples of 255 and 8 of 0 sums 2040, giving
            // 2040 / 16 = 127.
            image.Set(x, y,
                      Rgb{static_cast<std::uint8_t>(r / n), static_cast<std::uint8_t>(g / n),
                          static_cast<std::uint8_t>(b / n)});
        }
    return image;
}

}  // namespace demo_tools
