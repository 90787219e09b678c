/*
 * Builds pictures on a grid of straight (not premultiplied) colours, each pixel sampled at its
 * centre. fillRect replaces pixels, while draw, shade and paste blend through one source-over
 * step. The sdf functions return lambdas that capture their arguments by value and nest inside
 * each other, so composed shapes are evaluated lazily, once per pixel a draw looks at. Each
 * drawing call clips its loop to the canvas, so shapes and boxes may reach past the edges.
 */
#include "resources/pictures/canvas.h"

#include <algorithm>
#include <cmath>

namespace pictures {

Rgba mix(const Rgba& from, const Rgba& to, double t) {
    // Clamping here is what makes a vertical gradient hold its end colours outside y0..y1: at t =
    // 1.5 the result is `to`.
    t = std::clamp(t, 0.0, 1.0);
    return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t,
            from.b + (to.b - from.b) * t, from.a + (to.a - from.a) * t};
}

Rgba withAlpha(Rgba colour, double alpha) {
    colour.a = alpha;
    return colour;
}

Paint solid(Rgba colour) {
    return [colour](double, double) { return colour; };
}

Paint vertical(Rgba top, Rgba bottom, double y0, double y1) {
    return [=](double, double y) { return mix(top, bottom, (y - y0) / (y1 - y0)); };
}

// An empty list leaves the extremes at ±1e9, giving an inverted box that drawing loops skip
// entirely.
Box boundsOf(const std::vector<std::pair<double, double>>& points, double margin) {
    double minX = 1e9, minY = 1e9, maxX = -1e9, maxY = -1e9;
    for (const auto& [x, y] : points) {
        minX = std::min(minX, x);
        minY = std::min(minY, y);
        maxX = std::max(maxX, x);
        maxY = std::max(maxY, y);
    }
    // Rounds outward so that partly touched pixels are kept: the point (2.3, 4.7) with margin 1
    // gives x 1..4 and y 3..6.
    return {static_cast<int>(std::floor(minX - margin)),
            static_cast<int>(std::floor(minY - margin)), static_cast<int>(std::ceil(maxX + margin)),
            static_cast<int>(std::ceil(maxY + margin))};
}

Canvas::Canvas(int width, int height, Rgba background)
    : width_(width), height_(height), pixels_(static_cast<size_t>(width) * height, background) {}

void Canvas::fillRect(int x0, int y0, int x1, int y1, Rgba colour) {
    fillRect(x0, y0, x1, y1, solid(colour));
}

void Canvas::fillRect(int x0, int y0, int x1, int y1, const Paint& paint) {
    // Samples the paint at the pixel centre and overwrites the pixel without blending, so alpha is
    // copied as given.
    for (int y = std::max(y0, 0); y < std::min(y1, height_); ++y) {
        for (int x = std::max(x0, 0); x < std::min(x1, width_); ++x) {
            pixels_[index(x, y)] = paint(x + 0.5, y + 0.5);
        }
    }
}

void Canvas::draw(const Sdf& shape, const Paint& paint) {
    draw(shape, paint, {0, 0, width_, height_});
}

void Canvas::draw(const Sdf& shape, const Paint& paint, Box bounds) {
    for (int y = std::max(bounds.y0, 0); y < std::min(bounds.y1, height_); ++y) {
        for (int x = std::max(bounds.x0, 0); x < std::min(bounds.x1, width_); ++x) {
            const double px = x + 0.5;
            const double py = y + 0.5;
            // A distance of 0 at the centre gives half coverage. For a box edge at x = 10, pixel 9
            // (centre 9.5, distance -0.5) is fully covered and pixel 10 (distance 0.5) not at all,
            // which is how whole-pixel edges come out exact.
            const double coverage = std::clamp(0.5 - shape(px, py), 0.0, 1.0);
            if (coverage > 0) blend(x, y, paint(px, py), coverage);
        }
    }
}

void Canvas::shade(const std::function<double(double, double)>& alpha, Rgba colour, Box bounds) {
    for (int y = std::max(bounds.y0, 0); y < std::min(bounds.y1, height_); ++y) {
        for (int x = std::max(bounds.x0, 0); x < std::min(bounds.x1, width_); ++x) {
            const double strength = std::clamp(alpha(x + 0.5, y + 0.5), 0.0, 1.0);
            if (strength > 0) blend(x, y, colour, strength);
        }
    }
}

void Canvas::paste(const Canvas& source, int x, int y) {
    for (int sy = 0; sy < source.height(); ++sy) {
        for (int sx = 0; sx < source.width(); ++sx) {
            const int tx = x + sx;
            const int ty = y + sy;
            if (tx < 0 || ty < 0 || tx >= width_ || ty >= height_) continue;
            // The source's own alpha does the blending, and pixels landing off the canvas are
            // dropped one by one.
            blend(tx, ty, source.at(sx, sy), 1.0);
        }
    }
}

void Canvas::blend(int x, int y, const Rgba& source, double coverage) {
    Rgba& target = pixels_[index(x, y)];
    const double sa = source.a * coverage;
    // Source-over: the source covers sa of the pixel, and the target shows through the remaining
    // (1 - sa).
    const double outA = sa + target.a * (1 - sa);
    // Fully transparent results are reset to transparent black, which also avoids dividing by zero
    // below.
    if (outA <= 0) {
        target = {0, 0, 0, 0};
        return;
    }
    const double keep = target.a * (1 - sa);
    // Colours are weighted by their contribution and divided back by outA, keeping stored channels
    // unpremultiplied.
    target.r = (source.r * sa + target.r * keep) / outA;
    target.g = (source.g * sa + target.g * keep) / outA;
    target.b = (source.b * sa + target.b * keep) / outA;
    target.a = outA;
}

namespace sdf {

Sdf circle(double cx, double cy, double radius) {
    return [=](double x, double y) { return std::hypot(x - cx, y - cy) - radius; };
}

Sdf ellipse(double cx, double cy, double rx, double ry) {
    // Scaled circle distance: close enough for the gentle ellipses drawn here.
    const double scale = std::min(rx, ry);
    return [=](double x, double y) {
        const double nx = (x - cx) / rx;
        // Divides by the radii, then multiplies by the smaller one, so the value is only a true
        // distance near the edge of a circle-like ellipse.
        const double ny = (y - cy) / ry;
        return (std::hypot(nx, ny) - 1) * scale;
    };
}

Sdf box(double x0, double y0, double x1, double y1) { return roundBox(x0, y0, x1, y1, 0); }

Sdf roundBox(double x0, double y0, double x1, double y1, double radius) {
    const double cx = (x0 + x1) / 2;
    const double cy = (y0 + y1) / 2;
    // Shrinks the half sizes by the radius so that growing the result back by `radius` rounds the
    // corners; a radius of 0 gives a plain box.
    const double hx = (x1 - x0) / 2 - radius;
    const double hy = (y1 - y0) / 2 - radius;
    return [=](double x, double y) {
        const double qx = std::abs(x - cx) - hx;
        const double qy = std::abs(y - cy) - hy;
        const double outside = std::hypot(std::max(qx, 0.0), std::max(qy, 0.0));
        // Outside the box the distance comes from the corner-clamped offsets; inside it is the
        // negative gap to the nearest side.
        return outside + std::min(std::max(qx, qy), 0.0) - radius;
    };
}

namespace {
double segmentDistance(double x, double y, double ax, double ay, double bx, double by) {
    const double dx = bx - ax;
    const double dy = by - ay;
    const double lengthSquared = dx * dx + dy * dy;
    double t = 0;
    // A zero-length segment keeps t at 0, measuring to point a, so a capsule with equal ends is a
    // disc.
    if (lengthSquared > 0)
        t = std::clamp(((x - ax) * dx + (y - ay) * dy) / lengthSquared, 0.0, 1.0);
    return std::hypot(x - (ax + t * dx), y - (ay + t * dy));
}
}  // namespace

Sdf capsule(double ax, double ay, double bx, double by, double radius) {
    return [=](double x, double y) { return segmentDistance(x, y, ax, ay, bx, by) - radius; };
}

Sdf polyline(std::vector<std::pair<double, double>> points, double radius) {
    return [points = std::move(points), radius](double x, double y) {
        double best = 1e9;
        for (size_t i = 0; i < points.size(); ++i) {
            const auto [ax, ay] = points[i];
            // On the last index the segment's end is clamped to the last point itself, so it is a
            // single point and no closing segment is added.
            const auto [bx, by] = points[std::min(i + 1, points.size() - 1)];
            best = std::min(best, segmentDistance(x, y, ax, ay, bx, by));
        }
        return best - radius;
    };
}

Sdf polygon(std::vector<std::pair<double, double>> points) {
    return [points = std::move(points)](double x, double y) {
        double best = 1e9;
        bool inside = false;
        const size_t n = points.size();
        for (size_t i = 0, j = n - 1; i < n; j = i++) {
            const auto [xi, yi] = points[i];
            const auto [xj, yj] = points[j];
            const double dx = xj - xi;
            const double dy = yj - yi;
            const double t =
                std::clamp(((x - xi) * dx + (y - yi) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
            best = std::min(best, std::hypot(x - (xi + t * dx), y - (yi + t * dy)));
            // Even-odd crossing test: each edge that straddles the sample's y to its right flips
            // `inside`; the nearest-edge distance supplies the magnitude.
            if ((yi > y) != (yj > y) && x < xi + (y - yi) * dx / dy) inside = !inside;
        }
        return inside ? -best : best;
    };
}

Sdf outline(Sdf shape, double width) {
    return [shape = std::move(shape), width](double x, double y) {
        return std::abs(shape(x, y)) - width / 2;
    };
}

Sdf unite(Sdf a, Sdf b) {
    return [a = std::move(a), b = std::move(b)](double x, double y) {
        return std::min(a(x, y), b(x, y));
    };
}

Sdf subtract(Sdf a, Sdf b) {
    return [a = std::move(a), b = std::move(b)](double x, double y) {
        // Negating b turns its inside into outside, so only points inside a and outside b stay
        // negative.
        return std::max(a(x, y), -b(x, y));
    };
}

Sdf intersect(Sdf a, Sdf b) {
    return [a = std::move(a), b = std::move(b)](double x, double y) {
        return std::max(a(x, y), b(x, y));
    };
}

Sdf offset(Sdf shape, double dx, double dy) {
    // Sampling at (x - dx, y - dy) moves the shape by (+dx, +dy).
    return [shape = std::move(shape), dx, dy](double x, double y) { return shape(x - dx, y - dy); };
}

Sdf rotate(Sdf shape, double cx, double cy, double degrees) {
    const double radians = degrees * 3.14159265358979323846 / 180;
    const double c = std::cos(radians);
    const double s = std::sin(radians);
    return [shape = std::move(shape), cx, cy, c, s](double x, double y) {
        const double dx = x - cx;
        const double dy = y - cy;
        // Samples the shape at the point turned backwards about (cx, cy); with y pointing down, a
        // positive angle turns the shape clockwise on screen, as 90 degrees carries a point right
        // of the centre to below it.
        return shape(cx + dx * c + dy * s, cy - dx * s + dy * c);
    };
}

}  // namespace sdf
}  // namespace pictures
