#include "content/keyvisual_callback.h"

#include <new>

#include "core/posted_text.h"
#include "platform/strings/bstr.h"
#include "platform/user/messages.h"
#include "platform/user/messaging.h"

platform::ComPtr<KeyvisualCallback> KeyvisualCallback::Make(platform::ModuleCounter& module,
                                                            HWND target) {
    auto* made = new (std::nothrow) KeyvisualCallback(module, target);
    if (!made) return {};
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
    // Each click carries its own copy of the text, as the layout page's clicks do, so that a
    // second click before the window handles the first neither replaces nor loses it.
    const auto text = static_cast<LPARAM>(MakePostedText(lastClicked_));
    if (!platform::user::postMessage(target_, WM_COMMAND, 0, text)) TakePostedText(text);
    return S_OK;
}

std::span<const platform::DispatchMember<KeyvisualCallback>> KeyvisualCallback::dispatchMembers(
    std::type_identity<IKeyvisualCallback>) {
    static const platform::DispatchMember<KeyvisualCallback> members[] = {
        {u"OnClick", kFirstMethodDispid, 1,
         [](KeyvisualCallback& self, const platform::DispatchArgs& args, VARIANT*) {
             platform::Bstr item;
             if (HRESULT hr = args.text(0, item); FAILED(hr)) return hr;
             return self.OnClick(item.get());
         }},
    };
    return members;
}
