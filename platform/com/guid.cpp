/*
 * Converts between GUIDs and their 8-4-4-4-12 hex text. Parsing first checks the length and the
 * dash positions. It then reads each field at a fixed offset, so a non-hex character anywhere
 * rejects the whole text. Formatting writes upper case with braces.
 */
#include "platform/com/guid.h"

#include <cstdio>

namespace platform {
namespace {

// Gives -1 for any non-hex character, including signs and blanks, and readHex treats that as
// failure.
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Reads `digits` hex digits at `pos`.
std::optional<uint64_t> readHex(std::string_view text, size_t pos, size_t digits) {
    uint64_t value = 0;
    for (size_t i = 0; i < digits; ++i) {
        int v = hexValue(text[pos + i]);
        if (v < 0) return std::nullopt;
        value = value * 16 + static_cast<uint64_t>(v);
    }
    return value;
}

}  // namespace

std::optional<GUID> parseGuid(std::string_view text) {
    // Braces are stripped only as a pair at length 38; a single brace leaves 37 characters, which
    // fails the next check.
    if (text.size() == 38 && text.front() == '{' && text.back() == '}') text = text.substr(1, 36);
    if (text.size() != 36 || text[8] != '-' || text[13] != '-' || text[18] != '-' || text[23] != '-')
        return std::nullopt;
    auto d1 = readHex(text, 0, 8), d2 = readHex(text, 9, 4), d3 = readHex(text, 14, 4);
    if (!d1 || !d2 || !d3) return std::nullopt;
    GUID guid{static_cast<uint32_t>(*d1), static_cast<uint16_t>(*d2), static_cast<uint16_t>(*d3), {}};
    // Data4 begins with two bytes at 19 and 21, then skips the dash at 23 for six more.
    static constexpr size_t kByteAt[8] = {19, 21, 24, 26, 28, 30, 32, 34};
    for (size_t i = 0; i < 8; ++i) {
        auto b = readHex(text, kByteAt[i], 2);
        if (!b) return std::nullopt;
        guid.Data4[i] = static_cast<uint8_t>(*b);
    }
    return guid;
}

std::string formatGuid(const GUID& g) {
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
                  g.Data1, g.Data2, g.Data3, g.Data4[0], g.Data4[1], g.Data4[2], g.Data4[3],
                  g.Data4[4], g.Data4[5], g.Data4[6], g.Data4[7]);
    return buffer;
}

}  // namespace platform
