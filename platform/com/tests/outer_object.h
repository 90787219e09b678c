#pragma once
// An outer object for aggregation tests. It implements IOuterMarker itself and hands every other
// interface to the inner object it aggregates, whose non-delegating IUnknown it holds. It lives
// on the test's stack: the last Release lets the inner object go instead of deleting the outer.

#include "platform/com/unknown.h"

namespace platform::testing {

struct IOuterMarker : IUnknown {
    virtual int32_t Marker() = 0;
};

inline constexpr IID IID_IOuterMarker =
    makeGuid(0x6DA045D6, 0x97F4, 0x4B74, {0xA6, 0x6A, 0x09, 0xF2, 0xE7, 0xB6, 0x00, 0x4D});

class OuterObject final : public IOuterMarker {
public:
    HRESULT QueryInterface(const IID& iid, void** object) override {
        if (!object) return E_POINTER;
        *object = nullptr;
        if (iid == IID_IUnknown || iid == IID_IOuterMarker) {
            *object = static_cast<IOuterMarker*>(this);
            AddRef();
            return S_OK;
        }
        return inner ? inner->QueryInterface(iid, object) : E_NOINTERFACE;
    }
    ULONG AddRef() override { return ++references; }
    ULONG Release() override {
        if (--references == 0 && inner) {
            IUnknown* last = inner;
            inner = nullptr;
            last->Release();
        }
        return references;
    }
    int32_t Marker() override { return 7; }

    IUnknown* identity() { return static_cast<IOuterMarker*>(this); }

    IUnknown* inner = nullptr;  // the aggregated object's own IUnknown
    ULONG references = 1;       // the test's own
};

}  // namespace platform::testing
