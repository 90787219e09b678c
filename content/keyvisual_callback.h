#pragma once
// KeyvisualCallback: the key-visual page's window.external. A click on the page names a
// command key, which goes to the main window as a text command.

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
    KeyvisualCallback(platform::ModuleCounter& module, HWND target)
        : ComObjectRoot(nullptr, module), target_(target) {}

    // Null when out of memory.
    static platform::ComPtr<KeyvisualCallback> Make(platform::ModuleCounter& module, HWND target);

    HRESULT QueryInterface(const IID& iid, void** object) override {
        return outerQuery(iid, object);
    }
    ULONG AddRef() override { return outerAddRef(); }
    ULONG Release() override { return outerRelease(); }

    HRESULT OnClick(BSTR bstrItem) override;

    const std::string& LastClickedItem() const { return lastClicked_; }

    static std::span<const platform::DispatchMember<KeyvisualCallback>> dispatchMembers(
        std::type_identity<IKeyvisualCallback>);

private:
    ~KeyvisualCallback() override = default;
    void* findInterface(const IID& iid) override;

    HWND target_;
    std::string lastClicked_;
};
