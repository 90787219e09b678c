#pragma once
// The base interfaces. Interfaces are abstract classes whose virtual functions stand in slot
// order; they have no virtual destructor, objects go away through Release.

#include "platform/com/guid.h"
#include "platform/com/hresult.h"

using BOOL = int32_t;

struct IUnknown {
    virtual HRESULT QueryInterface(const IID& iid, void** object) = 0;
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;
};

struct IClassFactory : IUnknown {
    virtual HRESULT CreateInstance(IUnknown* outer, const IID& iid, void** object) = 0;
    virtual HRESULT LockServer(BOOL lock) = 0;
};

inline constexpr IID IID_IUnknown =
    platform::makeGuid(0x00000000, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46});
inline constexpr IID IID_IClassFactory =
    platform::makeGuid(0x00000001, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46});
inline constexpr IID IID_IDispatch =
    platform::makeGuid(0x00020400, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46});
inline constexpr IID IID_NULL = GUID{};
