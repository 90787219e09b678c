/*
 * An IDispatch whose count is a public field that tests read directly. Release never deletes, so
 * instances can be plain locals, and each dispatch method answers E_NOTIMPL.
 */
#pragma once
// An object that only counts its references, to see who adds and releases them.

#include "platform/com/dispatch.h"

namespace platform::testing {

class CountingUnknown final : public IDispatch {
public:
    HRESULT QueryInterface(const IID& iid, void** object) override {
        if (!object) return E_POINTER;
        *object = nullptr;
        // IUnknown and IDispatch give the same pointer, so identity comparisons in tests hold.
        if (iid != IID_IUnknown && iid != IID_IDispatch) return E_NOINTERFACE;
        *object = static_cast<IDispatch*>(this);
        AddRef();
        return S_OK;
    }
    ULONG AddRef() override { return ++references; }
    // Decrements only; the object outlives its count.
    ULONG Release() override { return --references; }
    HRESULT GetTypeInfoCount(uint32_t*) override { return E_NOTIMPL; }
    HRESULT GetTypeInfo(uint32_t, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT GetIDsOfNames(const IID&, char16_t**, uint32_t, LCID, DISPID*) override {
        return E_NOTIMPL;
    }
    HRESULT Invoke(DISPID, const IID&, LCID, uint16_t, DISPPARAMS*, VARIANT*, void*,
                   uint32_t*) override {
        return E_NOTIMPL;
    }

    ULONG references = 1;  // the test's own
};

}  // namespace platform::testing
