#pragma once
// ScriptCallback: the layout page's window.external. The page declares the window's buttons,
// sections, views and commands through it and reports clicks and frame loads. Declarations go
// to its layout target (the view frame that created it); without a target they are dropped,
// as the page's own checks expect. Notices go to the main window as posted messages.

#include <span>
#include <string>

#include "idl/dashport.h"
#include "platform/com/dispatch.h"
#include "platform/com/object.h"

class ScriptCallback final : public platform::ComObjectRoot,
                             public platform::DispatchImpl<IScriptCallback, ScriptCallback> {
public:
    ScriptCallback(IUnknown* outer, platform::ModuleCounter& module)
        : ComObjectRoot(outer, module) {}
    HRESULT finalConstruct() { return S_OK; }

    HRESULT QueryInterface(const IID& iid, void** object) override {
        return outerQuery(iid, object);
    }
    ULONG AddRef() override { return outerAddRef(); }
    ULONG Release() override { return outerRelease(); }

    HRESULT PopupMenu(BSTR background, uint32_t ox, uint32_t oy, uint32_t offs,
                      BSTR options) override;
    HRESULT LeaveMenu() override;
    HRESULT OnClick(BSTR bstrItem) override;
    HRESULT OnProp(BSTR btn) override;
    HRESULT OnLoad(BSTR frameName, IDispatch* elems) override;
    HRESULT OnUnload(BSTR frameName) override;
    HRESULT OnEnd(VARIANT flag) override;
    HRESULT GetImage(BSTR imgName, IDispatch** image) override;
    HRESULT AddTab(BSTR caption, uint32_t id) override;
    HRESULT AddButton(BSTR caption, BSTR menu) override;
    HRESULT AddConnectMenu(BSTR menu) override;
    HRESULT AddPartnerButton(BSTR imgName, BSTR menu) override;
    HRESULT SetPage(uint32_t id, BSTR targetFrame, BSTR targetSec, BSTR content,
                    ESectionContentType typ) override;
    HRESULT AddView(BSTR name, uint32_t x, uint32_t y, uint32_t w, uint32_t h,
                    BSTR content) override;
    HRESULT AddCommand(BSTR key, BSTR app, BSTR args) override;
    HRESULT AddOfflineCommand(BSTR key, BSTR app, BSTR args, BSTR offlArgs) override;
    HRESULT OpenBrowser(BSTR url) override;

    const std::string& LastClickedItem() const { return lastClicked_; }

    static std::span<const platform::DispatchMember<ScriptCallback>> dispatchMembers(
        std::type_identity<IScriptCallback>);

private:
    ~ScriptCallback() override = default;
    void* findInterface(const IID& iid) override;

    std::string lastClicked_;
};
