#pragma once
// Bounded little-endian reading of outside bytes. A read past the end yields zeros and leaves
// the reader failed, so a decoder checks ok() once after a step instead of before every read.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace platform::resources {

class ByteReader {
public:
    explicit ByteReader(std::span<const uint8_t> bytes, size_t offset = 0)
        : bytes_(bytes), offset_(offset), ok_(offset <= bytes.size()) {}

    bool ok() const { return ok_; }
    size_t offset() const { return offset_; }
    size_t remaining() const { return ok_ ? bytes_.size() - offset_ : 0; }

    uint8_t u8() { return static_cast<uint8_t>(take(1)); }
    uint16_t u16() { return static_cast<uint16_t>(take(2)); }
    uint32_t u32() { return static_cast<uint32_t>(take(4)); }
    int16_t i16() { return static_cast<int16_t>(u16()); }
    int32_t i32() { return static_cast<int32_t>(u32()); }

    void skip(size_t count) {
        if (count > remaining()) ok_ = false;
        if (ok_) offset_ += count;
    }
    void seek(size_t offset) {
        if (offset > bytes_.size()) ok_ = false;
        if (ok_) offset_ = offset;
    }
    // Moves to the next multiple of `alignment` (counted from the start of the bytes).
    void align(size_t alignment) { skip((alignment - offset_ % alignment) % alignment); }

    std::span<const uint8_t> bytes(size_t count) {
        if (!ok_ || count > remaining()) {
            ok_ = false;
            return {};
        }
        auto result = bytes_.subspan(offset_, count);
        offset_ += count;
        return result;
    }

    // UTF-16 text up to and without its terminator.
    std::u16string utf16z() {
        std::u16string text;
        while (ok_) {
            char16_t unit = u16();
            if (!ok_ || unit == 0) break;
            text += unit;
        }
        return text;
    }

private:
    uint64_t take(size_t count) {
        if (!ok_ || count > remaining()) {
            ok_ = false;
            return 0;
        }
        uint64_t value = 0;
        for (size_t i = 0; i < count; ++i) value |= uint64_t{bytes_[offset_ + i]} << (8 * i);
        offset_ += count;
        return value;
    }

    std::span<const uint8_t> bytes_;
    size_t offset_ = 0;
    bool ok_ = true;
};

}  // namespace platform::resources
