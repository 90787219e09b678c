// Late binding of GUIDashport's two dual interfaces, for script hosts.

#include "core/gui_dashport.h"

using platform::DispatchArgs;
using platform::DispatchMember;

namespace {

// Accepts an object passed as IUnknown or as IDispatch. Any other variant type, a by-reference
// variant among them, gives null rather than an error.
IUnknown* objectArgument(const DispatchArgs& args, uint32_t index) {
    const VARIANT& v = args.at(index);
    if (v.vt == VT_UNKNOWN) return v.punkVal;
    if (v.vt == VT_DISPATCH) return v.pdispVal;
    return nullptr;
}

// ShowDashport takes over three of the references it is handed: on the first call the
// profile, the dialer and the automatic dialer, on a repeated one the kernel, the profile and
// the dialer. The arguments keep their own references, so each call gets one of its own and
// what the call does not take over is released here.
IUnknown* handedReference(const DispatchArgs& args, uint32_t index) {
    // The reference added here is the one ShowDashport either keeps or releases. A null argument
    // adds nothing.
    IUnknown* object = objectArgument(args, index);
    if (object) object->AddRef();
    return object;
}

void releaseUntaken(IUnknown* object) {
    if (object) object->Release();
}

// The window's existence is read before the call, because a first ShowDashport creates the window
// and would change the answer. On a first call the kernel's reference is not taken over; on a
// repeated call the automatic dialer's is not.
HRESULT invokeShow(GUIDashport& self, const DispatchArgs& args, VARIANT*) {
    int32_t top = 0;
    // The top-window flag is read first, so a bad argument returns before any reference is added.
    if (HRESULT hr = args.i4(4, top); FAILED(hr)) return hr;
    const bool repeated = self.HasMainWindow();
    // The kernel and the automatic dialer are kept in locals, since either may be the one left to
    // release. The profile and the dialer are taken over on both paths.
    IUnknown* kernel = handedReference(args, 0);
    IUnknown* autodialer = handedReference(args, 3);
    HRESULT hr = self.ShowDashport(kernel, handedReference(args, 1), handedReference(args, 2),
                                   autodialer, top);
    // On a first call host.kernel holds its own reference from QueryInterface, so the one added
    // here is released. On a repeated call ShowAgain released the kernel's, so the automatic
    // dialer's goes here.
    releaseUntaken(repeated ? autodialer : kernel);
    return hr;
}

// The handle is returned as a signed 32-bit VT_I4. On failure, or with a null `result`, nothing is
// written.
HRESULT invokeGetMainWindow(GUIDashport& self, const DispatchArgs&, VARIANT* result) {
    uint32_t handle = 0;
    HRESULT hr = self.GetMainWindow(&handle);
    if (SUCCEEDED(hr) && result) {
        platform::variantClear(*result);
        result->vt = VT_I4;
        result->lVal = static_cast<int32_t>(handle);
    }
    return hr;
}

// Both strings must convert before the call is made. The value is copied into `result` only when
// GetUIItemAttribute succeeds.
HRESULT invokeGetItem(GUIDashport& self, const DispatchArgs& args, VARIANT* result) {
    platform::Bstr item, attribute;
    if (HRESULT hr = args.text(0, item); FAILED(hr)) return hr;
    if (HRESULT hr = args.text(1, attribute); FAILED(hr)) return hr;
    platform::Variant value;
    HRESULT hr = self.GetUIItemAttribute(item.get(), attribute.get(), &value.get());
    if (SUCCEEDED(hr) && result) platform::variantCopy(*result, value.get());
    return hr;
}

// The third argument is passed on as it is, without conversion; SetUIItemAttribute decides by its
// variant type.
HRESULT invokeSetItem(GUIDashport& self, const DispatchArgs& args, VARIANT*) {
    platform::Bstr item, attribute;
    if (HRESULT hr = args.text(0, item); FAILED(hr)) return hr;
    if (HRESULT hr = args.text(1, attribute); FAILED(hr)) return hr;
    return self.SetUIItemAttribute(item.get(), attribute.get(), args.at(2));
}

// Any 32-bit value is passed on, cast to EGuiOnlineState.
HRESULT invokeSetOnline(GUIDashport& self, const DispatchArgs& args, VARIANT*) {
    int32_t state = 0;
    if (HRESULT hr = args.i4(0, state); FAILED(hr)) return hr;
    return self.SetOnlineState(static_cast<EGuiOnlineState>(state));
}

// Name, dispatch id counted from kFirstMethodDispid, argument count and handler for each
// IUIDashport method. ShowDashport's count of 5 matches the indexes 0 to 4 that invokeShow reads.
constexpr DispatchMember<GUIDashport> kDashportMembers[] = {
    {u"ShowDashport", kFirstMethodDispid + 0, 5, invokeShow},
    {u"GetMainWindow", kFirstMethodDispid + 1, 0, invokeGetMainWindow},
};

// IUIKernelSupport's table. Its ids also start at kFirstMethodDispid, because each interface is
// served from its own table.
constexpr DispatchMember<GUIDashport> kKernelSupportMembers[] = {
    {u"GetUIItemAttribute", kFirstMethodDispid + 0, 2, invokeGetItem},
    {u"SetUIItemAttribute", kFirstMethodDispid + 1, 3, invokeSetItem},
    {u"SetOnlineState", kFirstMethodDispid + 2, 1, invokeSetOnline},
    {u"NotifyUpdateCheckReady", kFirstMethodDispid + 3, 0,
     [](GUIDashport& self, const DispatchArgs&, VARIANT*) { return self.NotifyUpdateCheckReady(); }},
    {u"RestartConnTimer", kFirstMethodDispid + 4, 0,
     [](GUIDashport& self, const DispatchArgs&, VARIANT*) { return self.RestartConnTimer(); }},
};

}  // namespace

// The interface tag selects the overload, so each DispatchImpl base finds its own table.
std::span<const DispatchMember<GUIDashport>> GUIDashport::dispatchMembers(
    std::type_identity<IUIDashport>) {
    return kDashportMembers;
}

std::span<const DispatchMember<GUIDashport>> GUIDashport::dispatchMembers(
    std::type_identity<IUIKernelSupport>) {
    return kKernelSupportMembers;
}
