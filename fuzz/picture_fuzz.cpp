// Reads arbitrary bytes as a picture: a BMP file, a DIB, an icon image and an icon group.
// Whatever decodes must hold exactly width x height pixels.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <span>
#include <string>

#include "platform/gdi/detail/bmp_file.h"
#include "platform/resources/payloads.h"

namespace {

void checkPicture(const std::optional<platform::resources::Bitmap>& picture) {
    if (!picture) return;
    const size_t expected = static_cast<size_t>(picture->width) * picture->height;
    if (picture->width <= 0 || picture->height <= 0 || picture->pixels.size() != expected)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    namespace res = platform::resources;
    const std::span<const uint8_t> bytes(data, size);
    std::string error;
    if (auto dib = platform::gdi::detail::dibOfBmpFile(bytes, &error))
        checkPicture(res::decodeDib(*dib, &error));
    checkPicture(res::decodeDib(bytes, &error));
    checkPicture(res::decodeIconImage(bytes, &error));
    res::decodeGroupIcon(bytes);
    return 0;
}
