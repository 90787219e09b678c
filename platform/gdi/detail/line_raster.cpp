/*
 * Rasterizes one segment of a pen's figure into surface pixels. drawSegment walks the longer axis
 * one step at a time and limits the walk, through stepsInside, to steps whose pen square can reach
 * the clip. At each step it asks styleDraws whether the dash pattern is on, then fills a
 * width-by-width square cut to the clip. dashRuns gives the on and off runs only for one-pixel
 * pens. The caller's styleStep carries the pattern position from one segment to the next.
 */
#include "platform/gdi/detail/line_raster.h"

#include <algorithm>
#include <array>
#include <span>

#include "platform/gdi/pen.h"

namespace platform::gdi::detail {
namespace {

// On and off runs of the dash styles, in pixels.
std::span<const int> dashRuns(int style) {
    static constexpr std::array<int, 2> dash{18, 6};
    static constexpr std::array<int, 2> dot{3, 3};
    static constexpr std::array<int, 4> dashDot{9, 6, 3, 6};
    static constexpr std::array<int, 6> dashDotDot{9, 3, 3, 3, 3, 3};
    switch (style) {
        case PS_DASH:
            return dash;
        case PS_DOT:
            return dot;
        case PS_DASHDOT:
            return dashDot;
        case PS_DASHDOTDOT:
            return dashDotDot;
        default:
            return {};
    }
}

// Even run indices draw and odd ones skip. The step is reduced modulo the pattern length; for the
// dot pattern (3, 3), step 7 gives position 1, which is in run 0 and drawn, while step 4 gives 4,
// then 1 in run 1, which is skipped. An empty pattern is a solid line.
bool styleDraws(std::span<const int> runs, int64_t step) {
    if (runs.empty()) return true;
    int total = 0;
    for (int run : runs) total += run;
    int64_t position = step % total;
    for (size_t i = 0; i < runs.size(); ++i) {
        if (position < runs[i]) return i % 2 == 0;
        position -= runs[i];
    }
    return false;
}

// The steps k in [0, n) whose coordinate start + sign * k lies in [low, high).
std::pair<int64_t, int64_t> stepsInside(int64_t start, int sign, int64_t n, int64_t low,
                                        int64_t high) {
    // For a forward walk with start 10, low 0, high 20 and n 50, steps run from 0 to 9
    // (coordinates 10 to 19). Backwards from 10 they run from 0 to 10 (coordinates 10 down to 0).
    int64_t first = sign > 0 ? low - start : start - high + 1;
    int64_t last = sign > 0 ? high - start : start - low + 1;
    return {std::max<int64_t>(first, 0), std::min(last, n)};
}

}  // namespace

void drawSegment(const DeviceContext& dc, Raster& raster, const Pen& pen, DevicePoint a,
                 DevicePoint b, int64_t& styleStep) {
    const int64_t dx = b.x - a.x;
    const int64_t dy = b.y - a.y;
    const bool xMajor = std::abs(dx) >= std::abs(dy);
    const int64_t n = std::max(std::abs(dx), std::abs(dy));
    // The pattern position is taken before advancing, and styleStep is advanced even when nothing
    // is drawn, so later segments keep their place in the dashes.
    const int64_t firstStep = styleStep;
    styleStep += n;
    if (n == 0 || !pen.draws()) return;

    const int width = pen.width;
    // Wider pens ignore the dash style and draw solid.
    const std::span<const int> runs = width == 1 ? dashRuns(pen.style) : std::span<const int>{};
    const int64_t minor = xMajor ? std::abs(dy) : std::abs(dx);
    const int majorSign = (xMajor ? dx : dy) > 0 ? 1 : -1;
    const int minorSign = (xMajor ? dy : dx) > 0 ? 1 : -1;
    const int64_t majorStart = xMajor ? a.x : a.y;
    const int64_t minorStart = xMajor ? a.y : a.x;
    // Only the steps whose pen square can touch the clip are walked.
    const RECT& clip = dc.clip;
    // The clip is widened by the pen width on both sides, so a square centred just outside the
    // clip that still overlaps its edge is kept.
    const int64_t low = (xMajor ? clip.left : clip.top) - width;
    const int64_t high = (xMajor ? clip.right : clip.bottom) + width;
    const auto [from, to] = stepsInside(majorStart, majorSign, n, low, high);
    for (int64_t k = from; k < to; ++k) {
        if (!styleDraws(runs, firstStep + k)) continue;
        const int64_t major = majorStart + majorSign * k;
        // 128 bits: coordinates may come near the ends of 32 bits, plus the origin.
        const auto offset = static_cast<int64_t>((__int128{2} * k * minor + n) / (__int128{2} * n));
        const int64_t across = minorStart + minorSign * offset;
        const int64_t x = xMajor ? major : across;
        const int64_t y = xMajor ? across : major;
        // A width of 3 covers x - 1 to x + 1, and a width of 2 covers x - 1 to x.
        const int64_t left = x - width / 2;
        const int64_t top = y - width / 2;
        const RECT square = intersectRect(clampedRect(left, top, left + width, top + width), clip);
        raster.fill(square, pen.color);
    }
}

}  // namespace platform::gdi::detail
