/*
 * Serves the page callback's methods by name: findInterface hands out one pointer for both the
 * callback interface and IDispatch, OnClick keeps the clicked item as UTF-8, and OnSetup and
 * ShowURL accept their text and do nothing.
 */
#include "content/bundle_page_callback.h"

#include "platform/strings/bstr.h"

using platform::DispatchArgs;
using platform::DispatchMember;
using Self = BundlePageCallback;

void* BundlePageCallback::findInterface(const IID& iid) {
    if (iid == IID_IBundlePageCallback || iid == IID_IDispatch)
        return static_cast<IBundlePageCallback*>(this);
    return nullptr;
}

HRESULT BundlePageCallback::OnClick(BSTR bstrItem) {
    lastClicked_ = platform::bstrToUtf8(bstrItem);
    return S_OK;
}

HRESULT BundlePageCallback::OnSetup(BSTR) { return S_OK; }

HRESULT BundlePageCallback::ShowURL(BSTR) { return S_OK; }

namespace {

// Reads argument 0 as text and passes it on; when reading fails, the method is not called and that
// error is returned.
template <HRESULT (Self::*Method)(BSTR)>
HRESULT oneText(Self& self, const DispatchArgs& args, VARIANT*) {
    platform::Bstr text;
    HRESULT hr = args.text(0, text);
    return SUCCEEDED(hr) ? (self.*Method)(text.get()) : hr;
}

// Each member takes one argument, and the ids count up from kFirstMethodDispid in table order.
constexpr DispatchMember<Self> kMembers[] = {
    {u"OnClick", kFirstMethodDispid + 0, 1, oneText<&Self::OnClick>},
    {u"OnSetup", kFirstMethodDispid + 1, 1, oneText<&Self::OnSetup>},
    {u"ShowURL", kFirstMethodDispid + 2, 1, oneText<&Self::ShowURL>},
};

}  // namespace

std::span<const DispatchMember<Self>> BundlePageCallback::dispatchMembers(
    std::type_identity<IBundlePageCallback>) {
    return kMembers;
}
