// Copies between DCs with raster operations, stretched and colour-keyed.
#include "platform/gdi/blit.h"

#include <optional>
#include <vector>

#include "platform/gdi/detail/device_context.h"
#include "platform/gdi/detail/pixel_copy.h"

namespace platform::gdi {
namespace {

using detail::DeviceContext;

// The 24 colour bits. Inverting operations mask with it so the top byte stays zero: ~0x00123456 &
// mask is 0xEDCBA9.
constexpr uint32_t kRgbMask = 0xFFFFFF;

// One supported raster code. usesSource decides whether copyPixels needs a live source DC and a
// snapshot. usesPattern decides whether it reads the destination's brush. apply combines the
// 24-bit destination, source and pattern values.
struct RasterOperation {
    DWORD code;
    bool usesSource;
    bool usesPattern;
    uint32_t (*apply)(uint32_t dest, uint32_t source, uint32_t pattern);
};

uint32_t copySource(uint32_t, uint32_t s, uint32_t) { return s; }
uint32_t destOrSource(uint32_t d, uint32_t s, uint32_t) { return d | s; }
uint32_t destAndSource(uint32_t d, uint32_t s, uint32_t) { return d & s; }
uint32_t destXorSource(uint32_t d, uint32_t s, uint32_t) { return d ^ s; }
uint32_t notSource(uint32_t, uint32_t s, uint32_t) { return ~s & kRgbMask; }
uint32_t notDest(uint32_t d, uint32_t, uint32_t) { return ~d & kRgbMask; }
uint32_t copyPattern(uint32_t, uint32_t, uint32_t p) { return p; }
uint32_t destXorPattern(uint32_t d, uint32_t, uint32_t p) { return d ^ p; }
uint32_t black(uint32_t, uint32_t, uint32_t) { return 0; }
uint32_t white(uint32_t, uint32_t, uint32_t) { return kRgbMask; }

// Only these ten codes are supported. For any other rop, operationFor returns null and every blit
// fails.
constexpr RasterOperation kOperations[] = {
    {SRCCOPY, true, false, copySource},   {SRCPAINT, true, false, destOrSource},
    {SRCAND, true, false, destAndSource}, {SRCINVERT, true, false, destXorSource},
    {NOTSRCCOPY, true, false, notSource}, {DSTINVERT, false, false, notDest},
    {PATCOPY, false, true, copyPattern},  {PATINVERT, false, true, destXorPattern},
    {BLACKNESS, false, false, black},     {WHITENESS, false, false, white},
};

const RasterOperation* operationFor(DWORD rop) {
    for (const RasterOperation& operation : kOperations) {
        if (operation.code == rop) return &operation;
    }
    return nullptr;
}

// The source pixels that a copy may read, taken before anything is written, so that a copy
// within one surface reads the picture as it was.
class SourcePixels {
public:
    // Converts the requested rectangle to source-surface pixels by adding the source origin. It
    // keeps only the part inside the surface bounds; the source's clip plays no part. Example:
    // origin x 10, left -15, width 20 gives device columns -5..15, which are stored as 0..15.
    SourcePixels(const DeviceContext& source, int64_t left, int64_t top, int64_t width,
                 int64_t height) {
        left += source.origin.x;
        top += source.origin.y;
        detail::Raster raster(source.target());
        area_ = intersectRect(detail::clampedRect(left, top, left + width, top + height),
                              raster.bounds());
        left_ = left;
        top_ = top;
        pixels_.reserve(static_cast<size_t>(rectWidth(area_)) * rectHeight(area_));
        for (int y = area_.top; y < area_.bottom; ++y) {
            for (int x = area_.left; x < area_.right; ++x) pixels_.push_back(raster.rgb(x, y));
        }
    }

    // The pixel at offset (i, j) from the requested corner; nothing outside the surface.
    std::optional<uint32_t> at(int64_t i, int64_t j) const {
        // In the example above, offset i = 2 lands on device x -3. That lies left of area_, so at
        // returns nullopt.
        const int64_t x = left_ + i, y = top_ + j;
        if (x < area_.left || x >= area_.right || y < area_.top || y >= area_.bottom) {
            return std::nullopt;
        }
        // pixels_ is row-major over area_, so the row offset is multiplied by the stored width.
        return pixels_[static_cast<size_t>(y - area_.top) * rectWidth(area_) + (x - area_.left)];
    }

private:
    int64_t left_ = 0;
    int64_t top_ = 0;
    RECT area_{};
    std::vector<uint32_t> pixels_;
};

struct Copy {
    int x, y, width, height;
    int sourceX, sourceY, sourceWidth, sourceHeight;
};

// Validates the handles and sizes, then snapshots the source. It walks the destination's clipped
// device area and maps each pixel back to a source offset with nearestSource. It combines the
// values with the operation and writes the result; any pixel without a source or pattern value is
// skipped.
bool copyPixels(HDC dest, HDC source, const Copy& copy, DWORD rop,
                std::optional<COLORREF> key = std::nullopt) {
    const RasterOperation* operation = operationFor(rop);
    auto target = detail::findDC(dest);
    if (!operation || !target) return false;
    std::shared_ptr<DeviceContext> from;
    // The source DC is looked up only for operations that read it, so patBlt's null source is
    // never rejected here.
    if (operation->usesSource && !(from = detail::findDC(source))) return false;
    // Negative sizes fail even for operations that ignore the source fields.
    if (copy.width < 0 || copy.height < 0 || copy.sourceWidth < 0 || copy.sourceHeight < 0) {
        return false;
    }
    // A memory DC with no surface, or an empty destination, counts as success with nothing drawn.
    if (!target->target() || copy.width == 0 || copy.height == 0) return true;
    // An empty source gives nothing to sample for an operation that reads one, so this also
    // succeeds without drawing.
    if (operation->usesSource && (copy.sourceWidth == 0 || copy.sourceHeight == 0)) return true;

    std::optional<SourcePixels> sourcePixels;
    // The snapshot is taken before any write. A copy whose source and destination overlap in one
    // surface therefore reads the original pixels.
    if (operation->usesSource) {
        sourcePixels.emplace(*from, copy.sourceX, copy.sourceY, copy.sourceWidth,
                             copy.sourceHeight);
    }
    const bool keyed = key.has_value();
    // The key is converted to the surface's pixel form once, so each source pixel is compared
    // directly.
    const uint32_t keyPixel = keyed ? detail::pixelOf(*key) : 0;
    // Dereferenced unconditionally; newDC gives every DC a brush.
    const detail::Brush& brush = *target->brush;
    const int64_t left = int64_t{copy.x} + target->origin.x;
    const int64_t top = int64_t{copy.y} + target->origin.y;
    // The brush origin in device pixels. Pattern offsets are measured from this anchor, not from
    // the rectangle's corner.
    const int64_t anchorX = int64_t{target->origin.x} + target->brushOrigin.x;
    const int64_t anchorY = int64_t{target->origin.y} + target->brushOrigin.y;
    // Clipped to the destination's clip, with 64-bit edges, so x and y below stay inside the clip.
    const RECT area = target->deviceArea(copy.x, copy.y, int64_t{copy.x} + copy.width,
                                         int64_t{copy.y} + copy.height);
    detail::Raster raster(target->target());
    for (int y = area.top; y < area.bottom; ++y) {
        // y - top is the row offset inside the destination rectangle. nearestSource scales it to a
        // source row offset once per row.
        const int64_t j = detail::nearestSource(y - top, copy.sourceHeight, copy.height);
        for (int x = area.left; x < area.right; ++x) {
            uint32_t sourcePixel = 0, patternPixel = 0;
            if (sourcePixels) {
                const int64_t i = detail::nearestSource(x - left, copy.sourceWidth, copy.width);
                const std::optional<uint32_t> pixel = sourcePixels->at(i, j);
                // A pixel outside the source surface, or one equal to the key, leaves the
                // destination pixel unchanged.
                if (!pixel || (keyed && *pixel == keyPixel)) continue;
                sourcePixel = *pixel;
            }
            if (operation->usesPattern) {
                const std::optional<uint32_t> pixel = brush.pixelAt(x - anchorX, y - anchorY);
                // A null brush yields no pattern pixel, so pattern operations leave such pixels
                // unchanged.
                if (!pixel) continue;
                patternPixel = *pixel;
            }
            // apply receives the current destination pixel, so operations that read it, such as
            // SRCPAINT and DSTINVERT, combine with what is already drawn.
            raster.put(x, y, operation->apply(raster.rgb(x, y), sourcePixel, patternPixel));
        }
    }
    return true;
}

}  // namespace

bool bitBlt(HDC dest, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
            DWORD rop) {
    // The source size equals the destination size, so the copy is unstretched.
    return copyPixels(dest, source, {x, y, width, height, sourceX, sourceY, width, height}, rop);
}

bool stretchBlt(HDC dest, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
                int sourceWidth, int sourceHeight, DWORD rop) {
    return copyPixels(dest, source,
                      {x, y, width, height, sourceX, sourceY, sourceWidth, sourceHeight}, rop);
}

// Always SRCCOPY; the key only decides which source pixels are skipped.
bool transparentBlt(HDC dest, int x, int y, int width, int height, HDC source, int sourceX,
                    int sourceY, int sourceWidth, int sourceHeight, COLORREF key) {
    return copyPixels(dest, source,
                      {x, y, width, height, sourceX, sourceY, sourceWidth, sourceHeight}, SRCCOPY,
                      key);
}

bool patBlt(HDC dc, int x, int y, int width, int height, DWORD rop) {
    const RasterOperation* operation = operationFor(rop);
    // Source-reading codes are rejected here, so the zero source fields passed below are never
    // sampled.
    if (!operation || operation->usesSource) return false;
    return copyPixels(dc, nullptr, {x, y, width, height, 0, 0, 0, 0}, rop);
}

}  // namespace platform::gdi
