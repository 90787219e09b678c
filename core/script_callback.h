#pragma once
// ScriptCallback: the layout page's window.external. The page declares the window's buttons,
// sections, views and commands through it and reports clicks and frame loads. Declarations go
// to its layout target (the view frame that created it) and commands to the main window's
// command table; without them declarations are dropped and views and commands fail. Notices go
// to the main window as posted messages, so that they run after the page's call returned.

#include <span>
#include <string>

#include "core/layout_target.h"
#include "idl/dashport.h"
#include "platform/com/com_ptr.h"
#include "platform/com/dispatch.h"
#include "platform/com/object.h"
#include "platform/user/types.h"

class CommandTable;

class ScriptCallback final : public platform::ComObjectRoot,
                             public platform::DispatchImpl<IScriptCallback, ScriptCallback> {
public:
    ScriptCallback(IUnknown* outer, platform::ModuleCounter& module)
        : ComObjectRoot(outer, module) {}
    HRESULT finalConstruct() { return S_OK; }

    // An object for a view frame, which attaches it at once; null when out of memory.
    static platform::ComPtr<ScriptCallback> Make(platform::ModuleCounter& module);
    // The references that its view frame gives it; Detach drops them.
    void Attach(LayoutTarget* layoutTarget, HWND mainWindow, CommandTable* commands);
    void Detach() { Attach(nullptr, nullptr, nullptr); }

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

    void Post(UINT message, WPARAM wParam) const;

    LayoutTarget* layoutTarget_ = nullptr;
    HWND mainWindow_ = nullptr;
    CommandTable* commands_ = nullptr;
    std::string lastClicked_;
};
