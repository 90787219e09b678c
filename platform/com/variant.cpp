/*
 * Manages VARIANT lifetime and conversion: clearing releases what a value owns and resets it to
 * empty, copying duplicates BSTRs and adds references to interfaces, and type change converts to
 * BSTR or I4 only. Copy and type change build the new value completely before clearing the
 * destination, so each failure return leaves the destination as it was and the destination may be
 * the source itself. describeVariant and quoteC turn values into single-line text with C escapes
 * for transcripts.
 */
#include "platform/com/variant.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "platform/com/dispatch.h"

namespace platform {
namespace {

// The whole text must be the number: a zero inside a BSTR does not end it.
bool parseI4(const std::string& text, int32_t& out) {
    // last points at the true end of the text; a zero inside it makes strtoll stop early, so end
    // != last and the text is rejected.
    const char* begin = text.c_str();
    const char* const last = text.c_str() + text.size();
    while (*begin == ' ' || *begin == '\t') ++begin;
    // Empty or blank-only text is refused here; "-" alone gets past this, but strtoll then
    // converts nothing and end stays on '-'.
    if (!*begin) return false;
    char* end = nullptr;
    // strtoll sets errno only on overflow, so it is reset first to tell ERANGE from a stale value.
    // Example: "  31 " skips to '3', parses 31, and the trailing blank skip lands end on last.
    errno = 0;
    long long value = std::strtoll(begin, &end, 10);
    while (*end == ' ' || *end == '\t') ++end;
    if (end != last || errno == ERANGE || value < INT32_MIN || value > INT32_MAX) return false;
    out = static_cast<int32_t>(value);
    return true;
}

}  // namespace

void variantInit(VARIANT& v) {
    v.vt = VT_EMPTY;
    // padding is zeroed along with the tag so an empty value compares and describes the same
    // however it was emptied.
    v.padding = 0;
}

// Null interface pointers are tolerated; any type without owned data just resets to empty.
HRESULT variantClear(VARIANT& v) {
    switch (v.vt) {
        case VT_BSTR:
            freeBstr(v.bstrVal);
            break;
        case VT_UNKNOWN:
            if (v.punkVal) v.punkVal->Release();
            break;
        case VT_DISPATCH:
            if (v.pdispVal) v.pdispVal->Release();
            break;
        default:
            break;
    }
    variantInit(v);
    return S_OK;
}

HRESULT variantCopy(VARIANT& dest, const VARIANT& src) {
    // Returns before making a new BSTR, so a value copied onto itself keeps its pointer.
    if (&dest == &src) return S_OK;
    // The bitwise copy is then given its own BSTR or reference, so dest and src can be cleared
    // independently.
    VARIANT copy = src;
    switch (src.vt) {
        case VT_BSTR:
            copy.bstrVal = src.bstrVal ? allocBstr(bstrView(src.bstrVal)) : nullptr;
            // An allocation failure returns before dest is touched.
            if (src.bstrVal && !copy.bstrVal) return E_OUTOFMEMORY;
            break;
        case VT_UNKNOWN:
            if (copy.punkVal) copy.punkVal->AddRef();
            break;
        case VT_DISPATCH:
            if (copy.pdispVal) copy.pdispVal->AddRef();
            break;
        default:
            break;
    }
    variantClear(dest);
    dest = copy;
    return S_OK;
}

HRESULT variantChangeType(VARIANT& dest, const VARIANT& src, VARTYPE type) {
    VARIANT result{};
    if (type == VT_BSTR) {
        std::string text;
        switch (src.vt) {
            case VT_EMPTY: break;
            case VT_I2: text = std::to_string(src.iVal); break;
            case VT_I4: text = std::to_string(src.lVal); break;
            case VT_UI4: text = std::to_string(src.ulVal); break;
            case VT_BOOL: text = src.boolVal ? "True" : "False"; break;
            // Text to text is a plain copy: a new BSTR, or no change when dest is src.
            case VT_BSTR: return variantCopy(dest, src);
            default: return DISP_E_TYPEMISMATCH;
        }
        result.vt = VT_BSTR;
        result.bstrVal = allocBstr(text);
    } else if (type == VT_I4) {
        result.vt = VT_I4;
        switch (src.vt) {
            case VT_EMPTY: result.lVal = 0; break;
            case VT_I2: result.lVal = src.iVal; break;
            case VT_I4: result.lVal = src.lVal; break;
            case VT_UI4:
                // Values above INT32_MAX are refused instead of wrapping to negatives.
                if (src.ulVal > INT32_MAX) return DISP_E_TYPEMISMATCH;  // overflow
                result.lVal = static_cast<int32_t>(src.ulVal);
                break;
            // True becomes -1, matching VARIANT_TRUE rather than 1.
            case VT_BOOL: result.lVal = src.boolVal ? -1 : 0; break;
            case VT_BSTR:
                if (!parseI4(bstrToUtf8(src.bstrVal), result.lVal)) return DISP_E_TYPEMISMATCH;
                break;
            default: return DISP_E_TYPEMISMATCH;
        }
    } else {
        return DISP_E_TYPEMISMATCH;
    }
    // Only reached on success, after result is complete, so reading src above is done before dest,
    // possibly the same VARIANT, is cleared.
    variantClear(dest);
    dest = result;
    return S_OK;
}

std::string quoteC(std::string_view text) {
    std::string out = "\"";
    // Reading unsigned bytes makes UTF-8 bytes compare above 0x20, so they are copied unchanged.
    for (unsigned char c : text) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (c < 0x20 || c == 0x7F) {
                    char buffer[8];
                    // The longest escape, such as \x7F, needs five bytes with its terminator,
                    // within the eight given.
                    std::snprintf(buffer, sizeof buffer, "\\x%02X", c);
                    out += buffer;
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    return out + "\"";
}

std::string describeVariant(const VARIANT& v) {
    switch (v.vt) {
        case VT_EMPTY: return "VT_EMPTY";
        case VT_I2: return "VT_I2 " + std::to_string(v.iVal);
        case VT_I4: return "VT_I4 " + std::to_string(v.lVal);
        case VT_UI4: return "VT_UI4 " + std::to_string(v.ulVal);
        case VT_BOOL: return std::string("VT_BOOL ") + (v.boolVal ? "true" : "false");
        case VT_BSTR: return "VT_BSTR " + quoteC(bstrToUtf8(v.bstrVal));
        case VT_UNKNOWN: return "VT_UNKNOWN";
        case VT_DISPATCH: return "VT_DISPATCH";
        // Any other tag prints as its number, for example 99 gives "VT_99".
        default: return "VT_" + std::to_string(v.vt);
    }
}

}  // namespace platform
