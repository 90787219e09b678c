/*
 * Keeps each BSTR in one malloc block: a 32-bit byte count, the UTF-16 units, then a zero unit.
 * The returned pointer points past the count, so freeing and length reads step back four bytes. A
 * null BSTR reads as empty everywhere.
 */
#include "platform/strings/bstr.h"

#include <cstdlib>
#include <cstring>

#include "platform/strings/text.h"

namespace platform {

BSTR allocBstr(std::u16string_view text) {
    const size_t bytes = text.size() * sizeof(char16_t);
    // Example: three units take 4 + 6 + 2 = 12 bytes.
    auto* block = static_cast<unsigned char*>(std::malloc(sizeof(uint32_t) + bytes + sizeof(char16_t)));
    if (!block) return nullptr;
    const uint32_t prefix = static_cast<uint32_t>(bytes);
    std::memcpy(block, &prefix, sizeof prefix);
    auto* chars = reinterpret_cast<char16_t*>(block + sizeof(uint32_t));
    if (bytes) std::memcpy(chars, text.data(), bytes);
    // The terminator is written for empty text too, so an empty BSTR is a real allocation.
    chars[text.size()] = u'\0';
    return chars;
}

BSTR allocBstr(std::string_view utf8) { return allocBstr(std::u16string_view(toUtf16(utf8))); }

void freeBstr(BSTR text) {
    // This steps back to the start of the block that malloc returned.
    if (text) std::free(reinterpret_cast<unsigned char*>(text) - sizeof(uint32_t));
}

uint32_t bstrByteLength(BSTR text) {
    if (!text) return 0;
    uint32_t prefix;
    std::memcpy(&prefix, reinterpret_cast<unsigned char*>(text) - sizeof(uint32_t), sizeof prefix);
    return prefix;
}

uint32_t bstrLength(BSTR text) { return bstrByteLength(text) / sizeof(char16_t); }

std::u16string_view bstrView(BSTR text) {
    return text ? std::u16string_view(text, bstrLength(text)) : std::u16string_view();
}

std::string bstrToUtf8(BSTR text) { return toUtf8(bstrView(text)); }

}  // namespace platform
