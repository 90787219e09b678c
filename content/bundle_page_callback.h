#pragma once
// BundlePageCallback: window.external of the additional-software pages. Clicks become command
// keys for the main window, setup requests go to the additional-software dialog, addresses
// open in the browser. An object created through its class object has neither owner window
// nor dialog, so it keeps the clicked item and nothing else happens.

#include <span>
#include <string>

#include "idl/dashport.h"
#include "platform/com/dispatch.h"
#include "platform/com/object.h"

class BundlePageCallback final
    : public platform::ComObjectRoot,
      public platform::DispatchImpl<IBundlePageCallback, BundlePageCallback> {
public:
    BundlePageCallback(IUnknown* outer, platform::ModuleCounter& module)
        : ComObjectRoot(outer, module) {}
    HRESULT finalConstruct() { return S_OK; }

    HRESULT QueryInterface(const IID& iid, void** object) override {
        return outerQuery(iid, object);
    }
    ULONG AddRef() override { return outerAddRef(); }
    ULONG Release() override { return outerRelease(); }

    HRESULT OnClick(BSTR bstrItem) override;
    HRESULT OnSetup(BSTR bstrItem) override;
    HRESULT ShowURL(BSTR bstrItem) override;

    const std::string& LastClickedItem() const { return lastClicked_; }

    static std::span<const platform::DispatchMember<BundlePageCallback>> dispatchMembers(
        std::type_identity<IBundlePageCallback>);

private:
    ~BundlePageCallback() override = default;
    void* findInterface(const IID& iid) override;

    std::string lastClicked_;
};
