#pragma once
// BSTR: UTF-16 text preceded by a 32-bit byte count and followed by a zero unit, allocated and
// freed by the platform. A null BSTR is an empty text.

#include <cstdint>
#include <string>
#include <string_view>

using BSTR = char16_t*;

namespace platform {

BSTR allocBstr(std::u16string_view text);
BSTR allocBstr(std::string_view utf8);  // converts from UTF-8
inline BSTR allocBstr(const char* utf8) { return allocBstr(std::string_view(utf8 ? utf8 : "")); }
void freeBstr(BSTR text);
uint32_t bstrLength(BSTR text);       // in UTF-16 units
uint32_t bstrByteLength(BSTR text);
std::u16string_view bstrView(BSTR text);
std::string bstrToUtf8(BSTR text);

// Owns one BSTR.
class Bstr {
public:
    Bstr() = default;
    explicit Bstr(std::string_view utf8) : text_(allocBstr(utf8)) {}
    explicit Bstr(std::u16string_view text) : text_(allocBstr(text)) {}
    Bstr(const Bstr&) = delete;
    Bstr& operator=(const Bstr&) = delete;
    Bstr(Bstr&& other) noexcept : text_(other.release()) {}
    Bstr& operator=(Bstr&& other) noexcept {
        if (this != &other) reset(other.release());
        return *this;
    }
    ~Bstr() { freeBstr(text_); }

    BSTR get() const { return text_; }
    BSTR* out() {
        reset();
        return &text_;
    }
    BSTR release() {
        BSTR t = text_;
        text_ = nullptr;
        return t;
    }
    void reset(BSTR text = nullptr) {
        freeBstr(text_);
        text_ = text;
    }
    std::string utf8() const { return bstrToUtf8(text_); }

private:
    BSTR text_ = nullptr;
};

}  // namespace platform
