/*
 * Converts one call argument, chosen by its index in call order, to a text or to a signed or
 * unsigned 32-bit integer. An index past the count gives DISP_E_PARAMNOTFOUND, and a failed
 * conversion passes its HRESULT on.
 */
#include "platform/com/dispatch.h"

namespace platform {

HRESULT DispatchArgs::text(uint32_t index, Bstr& out) const {
    if (index >= count()) return DISP_E_PARAMNOTFOUND;
    VARIANT converted{};
    HRESULT hr = variantChangeType(converted, at(index), VT_BSTR);
    if (FAILED(hr)) return hr;
    out.reset(converted.bstrVal);
    return S_OK;
}

HRESULT DispatchArgs::i4(uint32_t index, int32_t& out) const {
    if (index >= count()) return DISP_E_PARAMNOTFOUND;
    VARIANT converted{};
    HRESULT hr = variantChangeType(converted, at(index), VT_I4);
    if (FAILED(hr)) return hr;
    out = converted.lVal;
    return S_OK;
}

HRESULT DispatchArgs::u4(uint32_t index, uint32_t& out) const {
    if (index >= count()) return DISP_E_PARAMNOTFOUND;
    // VT_UI4 is taken as it is, so values above 2147483647 survive. Other types go through i4 and
    // are reinterpreted, so -1 becomes 4294967295.
    if (at(index).vt == VT_UI4) {
        out = at(index).ulVal;
        return S_OK;
    }
    int32_t value = 0;
    HRESULT hr = i4(index, value);
    if (SUCCEEDED(hr)) out = static_cast<uint32_t>(value);
    return hr;
}

}  // namespace platform
