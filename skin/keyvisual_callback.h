#pragma once
// KeyvisualCallback: window.external of the key-visual page. A click hands over a command key,
// which is posted to the main window as WM_COMMAND 0 with the key's text.

#include <span>
#include <string>

#include "idl/dashport.h"
#include "platform/com/com_ptr.h"
#include "platform/com/dispatch.h"
#include "platform/com/object.h"
#include "platform/user/types.h"

class KeyvisualCallback final
    : public platform::ComObjectRoot,
      public platform::DispatchImpl<IKeyvisualCallback, KeyvisualCallback> {
public:
    KeyvisualCallback(IUnknown* outer, platform::ModuleCounter& module)
        : ComObjectRoot(outer, module) {}
    // Made by the key-visual frame, never through a class object.
    static platform::ComPtr<KeyvisualCallback> Make(platform::ModuleCounter& module, HWND target);

    HRESULT QueryInterface(const IID& iid, void** object) override {
        return outerQuery(iid, object);
    }
    ULONG AddRef() override { return outerAddRef(); }
    ULONG Release() override { return outerRelease(); }

    HRESULT OnClick(BSTR bstrItem) override;
    const std::string& LastClickedItem() const { return lastClicked_; }
    // The window goes: clicks are kept but posted nowhere.
    void Detach() { target_ = nullptr; }

    static std::span<const platform::DispatchMember<KeyvisualCallback>> dispatchMembers(
        std::type_identity<IKeyvisualCallback>);

private:
    ~KeyvisualCallback() override = default;
    void* findInterface(const IID& iid) override;

    HWND target_ = nullptr;
    std::string lastClicked_;
};
