/*
 * Builds a resource payload in a growing byte vector and writes every multi-byte integer low byte
 * first by splitting it into smaller writes. It also writes UTF-16 text, pads with zeros to an
 * alignment, and can overwrite a 32-bit value that was written earlier.
 */
#pragma once
// Little-endian output of resource payloads.

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "platform/strings/text.h"

namespace rc {

class ByteWriter {
public:
    void u8(uint8_t value) { bytes_.push_back(value); }
    void u16(uint16_t value) {
        u8(static_cast<uint8_t>(value));
        u8(static_cast<uint8_t>(value >> 8));
    }
    void u32(uint32_t value) {
        // u32(0x12345678) writes 78 56 34 12: the low half goes first, and each half is itself
        // written low byte first.
        u16(static_cast<uint16_t>(value));
        u16(static_cast<uint16_t>(value >> 16));
    }
    void i16(int16_t value) { u16(static_cast<uint16_t>(value)); }
    void append(std::span<const uint8_t> bytes) {
        bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
    }
    // UTF-16 units of UTF-8 text, without and with a terminator.
    void utf16(std::u16string_view units) {
        for (char16_t unit : units) u16(unit);
    }
    void utf16z(std::string_view utf8) {
        utf16(platform::toUtf16(utf8));
        u16(0);
    }
    void align(size_t alignment) {
        while (bytes_.size() % alignment != 0) u8(0);
    }
    size_t size() const { return bytes_.size(); }
    // Overwrites four bytes that were already written, so offset + 4 must not exceed size().
    void patchU32(size_t offset, uint32_t value) {
        for (int i = 0; i < 4; ++i) bytes_[offset + i] = static_cast<uint8_t>(value >> (8 * i));
    }
    std::vector<uint8_t> take() { return std::move(bytes_); }

private:
    std::vector<uint8_t> bytes_;
};

}  // namespace rc
