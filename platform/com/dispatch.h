#pragma once
// IDispatch for script-facing objects: late binding through a table of names and DISPIDs that
// calls the object's own methods. No type information is provided.

#include <cstdint>
#include <span>
#include <string_view>
#include <type_traits>

#include "platform/com/unknown.h"
#include "platform/com/variant.h"

struct ITypeInfo;

struct DISPPARAMS {
    VARIANT* rgvarg = nullptr;  // arguments in reverse order
    DISPID* rgdispidNamedArgs = nullptr;
    uint32_t cArgs = 0;
    uint32_t cNamedArgs = 0;
};

constexpr uint16_t DISPATCH_METHOD = 1;
constexpr uint16_t DISPATCH_PROPERTYGET = 2;
constexpr DISPID DISPID_UNKNOWN = -1;

struct IDispatch : IUnknown {
    virtual HRESULT GetTypeInfoCount(uint32_t* count) = 0;
    virtual HRESULT GetTypeInfo(uint32_t index, LCID locale, ITypeInfo** info) = 0;
    virtual HRESULT GetIDsOfNames(const IID& iid, char16_t** names, uint32_t count, LCID locale,
                                  DISPID* ids) = 0;
    virtual HRESULT Invoke(DISPID id, const IID& iid, LCID locale, uint16_t flags,
                           DISPPARAMS* params, VARIANT* result, void* exception,
                           uint32_t* argumentError) = 0;
};

namespace platform {

// The arguments of one call, indexed in call order (the first argument is 0).
class DispatchArgs {
public:
    explicit DispatchArgs(const DISPPARAMS& params) : params_(params) {}
    uint32_t count() const { return params_.cArgs; }
    const VARIANT& at(uint32_t index) const { return params_.rgvarg[params_.cArgs - 1 - index]; }
    // Converted copies; DISP_E_TYPEMISMATCH when the argument does not convert.
    HRESULT text(uint32_t index, Bstr& out) const;
    HRESULT i4(uint32_t index, int32_t& out) const;
    HRESULT u4(uint32_t index, uint32_t& out) const;

private:
    const DISPPARAMS& params_;
};

template <typename T>
struct DispatchMember {
    std::u16string_view name;
    DISPID id;
    uint32_t argumentCount;
    HRESULT (*invoke)(T& self, const DispatchArgs& args, VARIANT* result);
};


// Implements IDispatch on top of `Interface` for class T, which provides
// `static std::span<const DispatchMember<T>> dispatchMembers(std::type_identity<Interface>)`
// (one table per dual interface of the class).
template <typename Interface, typename T>
class DispatchImpl : public Interface {
public:
    HRESULT GetTypeInfoCount(uint32_t* count) override {
        if (!count) return E_POINTER;
        *count = 0;
        return S_OK;
    }
    HRESULT GetTypeInfo(uint32_t, LCID, ITypeInfo** info) override {
        if (info) *info = nullptr;
        return E_NOTIMPL;
    }
    HRESULT GetIDsOfNames(const IID&, char16_t** names, uint32_t count, LCID,
                          DISPID* ids) override {
        if (!names || !ids) return E_POINTER;
        HRESULT hr = S_OK;
        for (uint32_t i = 0; i < count; ++i) {
            ids[i] = DISPID_UNKNOWN;
            if (i == 0 && names[0]) {
                for (const auto& m : T::dispatchMembers(std::type_identity<Interface>{}))
                    if (sameName(m.name, names[0])) ids[0] = m.id;
            }
            if (ids[i] == DISPID_UNKNOWN) hr = DISP_E_UNKNOWNNAME;
        }
        return hr;
    }
    HRESULT Invoke(DISPID id, const IID&, LCID, uint16_t, DISPPARAMS* params, VARIANT* result,
                   void*, uint32_t*) override {
        DISPPARAMS none{};
        const DISPPARAMS& p = params ? *params : none;
        for (const auto& m : T::dispatchMembers(std::type_identity<Interface>{})) {
            if (m.id != id) continue;
            if (p.cArgs != m.argumentCount) return DISP_E_BADPARAMCOUNT;
            return m.invoke(static_cast<T&>(*this), DispatchArgs(p), result);
        }
        return DISP_E_MEMBERNOTFOUND;
    }

private:
    static bool sameName(std::u16string_view a, const char16_t* b) {
        std::u16string_view bv(b);
        if (a.size() != bv.size()) return false;
        for (size_t i = 0; i < a.size(); ++i) {
            char16_t x = a[i], y = bv[i];
            if (x >= u'A' && x <= u'Z') x += 32;
            if (y >= u'A' && y <= u'Z') y += 32;
            if (x != y) return false;
        }
        return true;
    }
};

}  // namespace platform
