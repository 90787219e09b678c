// Icons: made from a mask and a picture or loaded, and drawn.
#include "platform/gdi/icon.h"

#include "platform/gdi/detail/device_context.h"
#include "platform/gdi/detail/pixel_copy.h"

namespace platform::gdi {
namespace {

// Builds icons from a mask and picture pair or from an icon resource, and stores each one as a
// single image registered through detail::enterAs. createIconIndirect reads both bitmaps as pixels
// and sets the picture's pixel to 0 wherever the mask is white. drawIconEx samples the stored
// image by nearest pixel into the DC's target and blends each sample. destroyIcon, iconSize and
// drawing act only on handles that find resolves to an Icon.
constexpr uint32_t kWhite = 0xFFFFFF;

// Empty images get no handle, so every stored icon has a positive width and height for iconSize
// and for the scaling in drawIconEx.
HICON enterIcon(resources::Bitmap image) {
    if (image.width <= 0 || image.height <= 0) return nullptr;
    auto icon = std::make_shared<detail::Icon>();
    icon->image = std::move(image);
    return detail::enterAs<HICON>(std::move(icon));
}

}  // namespace

HICON createIconIndirect(const ICONINFO& info) {
    auto mask = detail::find<detail::Bitmap>(info.hbmMask);
    auto color = detail::find<detail::Bitmap>(info.hbmColor);
    // Pixels are matched by index below, so both dimensions must agree; a dead handle for either
    // bitmap also gives null.
    if (!mask || !color || mask->width() != color->width() || mask->height() != color->height()) {
        return nullptr;
    }
    resources::Bitmap image = detail::picturePixels(*color);
    const resources::Bitmap maskPixels = detail::picturePixels(*mask);
    // Only the low 24 bits are tested, so 0xFFFFFF counts as white whatever the top byte holds,
    // while 0xFEFFFF does not and keeps the picture's pixel.
    for (size_t i = 0; i < image.pixels.size(); ++i) {
        if ((maskPixels.pixels[i] & kWhite) == kWhite) image.pixels[i] = 0;
    }
    return enterIcon(std::move(image));
}

HICON loadIcon(const Library& library, const resources::ResourceId& id, int size) {
    std::optional<resources::Bitmap> image = resources::loadIcon(library, id, size);
    return image ? enterIcon(std::move(*image)) : nullptr;
}

bool destroyIcon(HICON icon) { return detail::find<detail::Icon>(icon) && detail::remove(icon); }

SIZE iconSize(HICON icon) {
    auto found = detail::find<detail::Icon>(icon);
    if (!found) return {};
    return {found->image.width, found->image.height};
}

bool drawIcon(HDC dc, int x, int y, HICON icon) { return drawIconEx(dc, x, y, icon, 0, 0); }

bool drawIconEx(HDC dc, int x, int y, HICON icon, int width, int height) {
    auto context = detail::findDC(dc);
    auto found = detail::find<detail::Icon>(icon);
    if (!context || !found) return false;
    const resources::Bitmap& image = found->image;
    // If either size is 0 or less, both fall back to the image's own size, so (0, 5) draws at
    // natural size rather than squashed.
    if (width <= 0 || height <= 0) {
        width = image.width;
        height = image.height;
    }
    // A DC with no target surface still reports success and draws nothing.
    if (!context->target()) return true;
    // The far corner is computed in 64 bits so that x + width cannot overflow int; the loops then
    // walk only the area that deviceArea returns.
    const RECT area = context->deviceArea(x, y, int64_t{x} + width, int64_t{y} + height);
    const int64_t left = int64_t{x} + context->origin.x;
    const int64_t top = int64_t{y} + context->origin.y;
    detail::Raster raster(context->target());
    for (int dy = area.top; dy < area.bottom; ++dy) {
        // dy - top is the row within the drawn (possibly stretched) icon, which nearestSource maps
        // back to one of image.height source rows.
        const auto sy = static_cast<int>(detail::nearestSource(dy - top, image.height, height));
        for (int dx = area.left; dx < area.right; ++dx) {
            const auto sx = static_cast<int>(detail::nearestSource(dx - left, image.width, width));
            raster.blend(dx, dy, image.at(sx, sy));
        }
    }
    return true;
}

}  // namespace platform::gdi
