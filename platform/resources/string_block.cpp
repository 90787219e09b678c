/*
 * Pulls string `index` out of a String block. Each of the block's entries is a 16-bit
 * little-endian count followed by that many UTF-16 units, so the entries before `index` are
 * skipped by their counts.
 */
#include "platform/resources/byte_reader.h"
#include "platform/resources/formats.h"
#include "platform/resources/payloads.h"

namespace platform::resources {

std::optional<std::u16string> stringInBlock(std::span<const uint8_t> block, int index) {
    if (index < 0 || index >= format::kStringsPerBlock) return std::nullopt;
    ByteReader reader(block);
    for (int i = 0; i < index; ++i) reader.skip(size_t{reader.u16()} * 2);
    // A zero length gives an empty string here, not nullopt.
    uint16_t length = reader.u16();
    auto units = reader.bytes(size_t{length} * 2);
    // This single check follows every skip and read, so a length that runs past the block's end
    // yields nullopt and never a partial string.
    if (!reader.ok()) return std::nullopt;
    std::u16string text(length, u'\0');
    for (size_t i = 0; i < length; ++i) {
        // Units are little-endian, low byte first: bytes 0x68 0x00 give u'h'.
        text[i] = static_cast<char16_t>(units[2 * i] | units[2 * i + 1] << 8);
    }
    return text;
}

}  // namespace platform::resources
