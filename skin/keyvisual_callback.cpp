/*
 * Implements the page's external object. Make builds one instance bound to a target window, and
 * the dispatch table routes the script's OnClick call with its text argument to OnClick, which
 * keeps the text and posts it to the target.
 */
#include "skin/keyvisual_callback.h"

#include <new>

#include "platform/strings/bstr.h"
#include "platform/user/message_text.h"
#include "platform/user/messaging.h"

using platform::DispatchArgs;
using platform::DispatchMember;
using Self = KeyvisualCallback;

platform::ComPtr<KeyvisualCallback> KeyvisualCallback::Make(platform::ModuleCounter& module,
                                                            HWND target) {
    // If allocation fails, an empty pointer is returned; otherwise the single AddRef, adopted by
    // the returned pointer, becomes the caller's reference.
    auto* made = new (std::nothrow) KeyvisualCallback(nullptr, module);
    if (!made) return {};
    made->target_ = target;
    made->AddRef();
    return platform::ComPtr<KeyvisualCallback>::adopt(made);
}

void* KeyvisualCallback::findInterface(const IID& iid) {
    if (iid == IID_IKeyvisualCallback || iid == IID_IDispatch)
        return static_cast<IKeyvisualCallback*>(this);
    return nullptr;
}

HRESULT KeyvisualCallback::OnClick(BSTR bstrItem) {
    lastClicked_ = platform::bstrToUtf8(bstrItem);
    if (target_) {
        // The receiver takes the copy and frees it.
        const uintptr_t text = platform::user::makeMessageText(lastClicked_);
        // If posting fails, no receiver will free the text, so taking it back releases it here.
        if (!platform::user::postMessage(target_, WM_COMMAND, 0, static_cast<LPARAM>(text)))
            platform::user::takeMessageText(text);
    }
    return S_OK;
}

namespace {

HRESULT onClick(Self& self, const DispatchArgs& args, VARIANT*) {
    platform::Bstr text;
    // If args.text fails for argument 0, its error is returned and OnClick is not called.
    HRESULT hr = args.text(0, text);
    return SUCCEEDED(hr) ? self.OnClick(text.get()) : hr;
}

constexpr DispatchMember<Self> kMembers[] = {
    {u"OnClick", kFirstMethodDispid + 0, 1, onClick},
};

}  // namespace

std::span<const DispatchMember<Self>> KeyvisualCallback::dispatchMembers(
    std::type_identity<IKeyvisualCallback>) {
    return kMembers;
}
