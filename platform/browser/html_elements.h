#pragma once
// The two document interfaces that a host uses on a loaded frame: its element collection, and
// an element found in it by name or id, whose inner HTML the host replaces.

#include "platform/com/dispatch.h"
#include "platform/com/guid.h"
#include "platform/com/variant.h"

namespace platform::browser {

inline constexpr IID IID_IHTMLElementCollection =
    makeGuid(0x3050F21F, 0x98B5, 0x11CF, {0xBB, 0x82, 0x00, 0xAA, 0x00, 0xBD, 0xCE, 0x0B});
inline constexpr IID IID_IHTMLElement =
    makeGuid(0x3050F1FF, 0x98B5, 0x11CF, {0xBB, 0x82, 0x00, 0xAA, 0x00, 0xBD, 0xCE, 0x0B});

}  // namespace platform::browser

struct IHTMLElement : IDispatch {
    virtual HRESULT put_innerHTML(BSTR html) = 0;
};

struct IHTMLElementCollection : IDispatch {
    // The element whose name or id is `name` (a text); `index` picks among several (0: the
    // first). S_OK with a null element when there is none.
    virtual HRESULT item(VARIANT name, VARIANT index, IDispatch** element) = 0;
};
