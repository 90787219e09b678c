#pragma once
// VARIANT for the types the component and its hosts exchange.

#include <cstdint>
#include <string>

#include "platform/com/unknown.h"
#include "platform/strings/bstr.h"

using VARTYPE = uint16_t;
using VARIANT_BOOL = int16_t;

constexpr VARTYPE VT_EMPTY = 0;
constexpr VARTYPE VT_I2 = 2;
constexpr VARTYPE VT_I4 = 3;
constexpr VARTYPE VT_BSTR = 8;
constexpr VARTYPE VT_DISPATCH = 9;
constexpr VARTYPE VT_BOOL = 11;
constexpr VARTYPE VT_UNKNOWN = 13;
constexpr VARTYPE VT_UI4 = 19;

constexpr VARIANT_BOOL VARIANT_TRUE = -1;
constexpr VARIANT_BOOL VARIANT_FALSE = 0;

struct IDispatch;

struct VARIANT {
    VARTYPE vt = VT_EMPTY;
    uint16_t reserved1 = 0, reserved2 = 0, reserved3 = 0;
    union {
        int16_t iVal;
        int32_t lVal;
        uint32_t ulVal;
        VARIANT_BOOL boolVal;
        BSTR bstrVal;
        IUnknown* punkVal;
        IDispatch* pdispVal;
        int64_t padding = 0;
    };
};

namespace platform {

void variantInit(VARIANT& v);
// Frees what the variant owns (its BSTR or its reference) and leaves it VT_EMPTY.
HRESULT variantClear(VARIANT& v);
// Clears `dest`, then copies `src` into it (a new BSTR, another reference).
HRESULT variantCopy(VARIANT& dest, const VARIANT& src);
// Converts to VT_BSTR or VT_I4 (in place when dest is src). VT_EMPTY becomes "" or 0; a text
// converts to a number only when it is one; failures return DISP_E_TYPEMISMATCH and leave dest.
HRESULT variantChangeType(VARIANT& dest, const VARIANT& src, VARTYPE type);

// Owns one VARIANT.
class Variant {
public:
    Variant() = default;
    explicit Variant(int32_t value) {
        v_.vt = VT_I4;
        v_.lVal = value;
    }
    explicit Variant(std::string_view utf8) {
        v_.vt = VT_BSTR;
        v_.bstrVal = allocBstr(utf8);
    }
    Variant(const Variant& other) { variantCopy(v_, other.v_); }
    Variant& operator=(const Variant& other) {
        if (this != &other) variantCopy(v_, other.v_);
        return *this;
    }
    ~Variant() { variantClear(v_); }

    VARIANT& get() { return v_; }
    const VARIANT& get() const { return v_; }
    VARIANT* out() {
        variantClear(v_);
        return &v_;
    }
    VARTYPE type() const { return v_.vt; }
    // The text of a VT_BSTR value; empty for other types.
    std::string text() const { return v_.vt == VT_BSTR ? bstrToUtf8(v_.bstrVal) : std::string(); }

private:
    VARIANT v_{};
};

// "VT_EMPTY", "VT_I4 5", "VT_BSTR \"text\"" with C escapes: the form transcripts print.
std::string describeVariant(const VARIANT& v);
// A double-quoted C-escaped form of UTF-8 text.
std::string quoteC(std::string_view text);

}  // namespace platform
