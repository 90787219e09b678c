// Bitmaps: made, loaded from resource libraries, and their pixels.
#include "platform/gdi/bitmap.h"

#include "platform/gdi/detail/bmp_file.h"
#include "platform/gdi/detail/device_context.h"

namespace platform::gdi {
namespace detail {
namespace {

// The largest width or height accepted; kMaxPixels, 2^26 = 67,108,864, also caps the total area.
constexpr int kMaxSide = 32767;
constexpr int64_t kMaxPixels = int64_t{1} << 26;

// Takes 64-bit sides so the product cannot overflow: 32767 x 32767 is about 1.07e9. 8192 x 8192
// equals the cap exactly and passes; 8192 x 8193 fails.
bool acceptableSize(int64_t width, int64_t height) {
    return width >= 1 && height >= 1 && width <= kMaxSide && height <= kMaxSide &&
           width * height <= kMaxPixels;
}

// A null surface, for example from a failed newImage, gives a null handle rather than a bitmap
// with no pixels.
HBITMAP enterBitmap(SurfacePtr surface) {
    if (!surface) return nullptr;
    auto bitmap = std::make_shared<Bitmap>();
    bitmap->surface = std::move(surface);
    return enterAs<HBITMAP>(std::move(bitmap));
}

}  // namespace

// Reads the surface row by row into row-major 0xAARRGGBB pixels, with alpha always set to opaque
// 0xFF. The result holds width * height entries.
resources::Bitmap picturePixels(const Bitmap& bitmap) {
    Raster raster(bitmap.surface.get());
    resources::Bitmap picture;
    picture.width = raster.width();
    picture.height = raster.height();
    picture.pixels.reserve(static_cast<size_t>(picture.width) * picture.height);
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            picture.pixels.push_back(0xFF000000 | raster.rgb(x, y));
        }
    }
    return picture;
}

}  // namespace detail

HBITMAP createCompatibleBitmap(HDC dc, int width, int height) {
    // A null dc passes this check; a non-null one must name a live DC.
    if ((dc && !detail::findDC(dc)) || !detail::acceptableSize(width, height)) return nullptr;
    return detail::enterBitmap(detail::newImage(width, height));
}

HBITMAP createBitmap(const resources::Bitmap& picture) {
    // The size is checked first so the size_t product below is bounded. Any pixel count other than
    // exactly width * height is rejected, whether too few or too many.
    if (!detail::acceptableSize(picture.width, picture.height) ||
        picture.pixels.size() != static_cast<size_t>(picture.width) * picture.height) {
        return nullptr;
    }
    detail::SurfacePtr surface = detail::newImage(picture.width, picture.height);
    if (!surface) return nullptr;
    {
        detail::Raster raster(surface.get());
        for (int y = 0; y < picture.height; ++y) {
            // Alpha is masked off, so 0x80FF0000 is stored as 0xFF0000.
            for (int x = 0; x < picture.width; ++x) raster.put(x, y, picture.at(x, y) & 0xFFFFFF);
        }
    }
    return detail::enterBitmap(std::move(surface));
}

HBITMAP loadBitmap(const Library& library, const resources::ResourceId& id) {
    std::optional<resources::Bitmap> picture = resources::loadBitmap(library, id);
    return picture ? createBitmap(*picture) : nullptr;
}

HBITMAP loadBitmapFile(const std::string& path, std::string* error) {
    std::optional<resources::Bitmap> picture = detail::readBmpFile(path, error);
    if (!picture) return nullptr;
    HBITMAP bitmap = createBitmap(*picture);
    // The file was read and decoded, so a createBitmap failure here is reported as a size problem.
    // `error` is left untouched when it is null.
    if (!bitmap && error) *error = path + ": picture too large";
    return bitmap;
}

SIZE bitmapSize(HBITMAP bitmap) {
    auto found = detail::find<detail::Bitmap>(bitmap);
    // A dead or non-bitmap handle gives (0, 0).
    if (!found) return {};
    return {found->width(), found->height()};
}

}  // namespace platform::gdi
