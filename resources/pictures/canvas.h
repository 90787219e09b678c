#pragma once
// A small raster for drawing the skin's pictures from code. Shapes are given as signed distance
// functions (negative inside); a pixel's coverage is taken from the distance at its centre, which
// gives clean anti-aliased edges and exact edges on whole-pixel boundaries.

#include <cstdint>
#include <functional>
#include <vector>

namespace pictures {

// Red, green, blue in 0..255, alpha in 0..1.
struct Rgba {
    double r = 0, g = 0, b = 0, a = 1;
};

constexpr Rgba rgb(double r, double g, double b, double a = 1) { return {r, g, b, a}; }
Rgba mix(const Rgba& from, const Rgba& to, double t);
Rgba withAlpha(Rgba colour, double alpha);

using Sdf = std::function<double(double x, double y)>;
using Paint = std::function<Rgba(double x, double y)>;

Paint solid(Rgba colour);
// Vertical gradient from `top` at y0 to `bottom` at y1, clamped outside.
Paint vertical(Rgba top, Rgba bottom, double y0, double y1);

struct Box {
    int x0, y0, x1, y1;  // half-open
};

// The pixels that points grown by `margin` touch.
Box boundsOf(const std::vector<std::pair<double, double>>& points, double margin);

class Canvas {
public:
    Canvas(int width, int height, Rgba background = {255, 255, 255, 1});

    int width() const { return width_; }
    int height() const { return height_; }
    const Rgba& at(int x, int y) const { return pixels_[index(x, y)]; }
    void set(int x, int y, Rgba colour) { pixels_[index(x, y)] = colour; }

    // Fills every pixel of the half-open rectangle, replacing what is there.
    void fillRect(int x0, int y0, int x1, int y1, Rgba colour);
    void fillRect(int x0, int y0, int x1, int y1, const Paint& paint);
    // Blends the shape over the picture, looking only at pixels inside `bounds`.
    void draw(const Sdf& shape, const Paint& paint, Box bounds);
    void draw(const Sdf& shape, const Paint& paint);
    // Blends with a per-pixel strength given by `alpha` (0..1) inside `bounds`.
    void shade(const std::function<double(double, double)>& alpha, Rgba colour, Box bounds);
    // Copies `source` with its top-left corner at (x, y), blending by its alpha.
    void paste(const Canvas& source, int x, int y);

private:
    size_t index(int x, int y) const { return static_cast<size_t>(y) * width_ + x; }
    void blend(int x, int y, const Rgba& source, double coverage);

    int width_;
    int height_;
    std::vector<Rgba> pixels_;
};

// Signed distance functions.
namespace sdf {
Sdf circle(double cx, double cy, double radius);
Sdf ellipse(double cx, double cy, double rx, double ry);
Sdf box(double x0, double y0, double x1, double y1);
Sdf roundBox(double x0, double y0, double x1, double y1, double radius);
Sdf capsule(double ax, double ay, double bx, double by, double radius);
// A stroke of `radius` along the open polyline through `points`.
Sdf polyline(std::vector<std::pair<double, double>> points, double radius);
// A closed convex or concave polygon, points in order.
Sdf polygon(std::vector<std::pair<double, double>> points);
Sdf outline(Sdf shape, double width);  // a band of `width` centred on the shape's edge
Sdf unite(Sdf a, Sdf b);
Sdf subtract(Sdf a, Sdf b);
Sdf intersect(Sdf a, Sdf b);
Sdf offset(Sdf shape, double dx, double dy);
Sdf rotate(Sdf shape, double cx, double cy, double degrees);  // turned about (cx, cy)
}  // namespace sdf

}  // namespace pictures
