#pragma once
// GUIDashport: the object the kernel creates. It opens the start window (IUIDashport) and lets
// the kernel read and change the window's items and report its state (IUIKernelSupport).

#include <span>

#include "core/item_path.h"
#include "core/main_window.h"
#include "idl/dashport.h"
#include "platform/com/dispatch.h"
#include "platform/com/object.h"
#include "support/help_file.h"

class GUIDashport final : public platform::ComObjectRoot,
                          public platform::DispatchImpl<IUIDashport, GUIDashport>,
                          public platform::DispatchImpl<IUIKernelSupport, GUIDashport> {
public:
    GUIDashport(IUnknown* outer, platform::ModuleCounter& module)
        : ComObjectRoot(outer, module), window_(&module) {}

    HRESULT finalConstruct();

    HRESULT QueryInterface(const IID& iid, void** object) override {
        return outerQuery(iid, object);
    }
    ULONG AddRef() override { return outerAddRef(); }
    ULONG Release() override { return outerRelease(); }

    // IUIDashport
    HRESULT ShowDashport(IUnknown* kernel, IUnknown* accmodeProf, IUnknown* dialer,
                         IUnknown* autodialer, int32_t topWindow) override;
    HRESULT GetMainWindow(uint32_t* hWnd) override;
    // Whether ShowDashport would take its repeated-call path.
    bool HasMainWindow() const { return window_.Exists(); }

    // IUIKernelSupport
    HRESULT GetUIItemAttribute(BSTR item, BSTR attribute, VARIANT* value) override;
    HRESULT SetUIItemAttribute(BSTR item, BSTR attribute, VARIANT value) override;
    HRESULT SetOnlineState(EGuiOnlineState onlState) override;
    HRESULT NotifyUpdateCheckReady() override;
    HRESULT RestartConnTimer() override;

    static std::span<const platform::DispatchMember<GUIDashport>> dispatchMembers(
        std::type_identity<IUIDashport>);
    static std::span<const platform::DispatchMember<GUIDashport>> dispatchMembers(
        std::type_identity<IUIKernelSupport>);

private:
    ~GUIDashport() override = default;
    void* findInterface(const IID& iid) override;
    void finalRelease() override;

    void TakeHostObjects(IUnknown* accmodeProf, IUnknown* dialer, IUnknown* autodialer);
    HRESULT ReadSettingsStore();
    HRESULT ShowAgain(IUnknown* kernel, IUnknown* accmodeProf, IUnknown* dialer);
    void ApplyStatusField(StatusField field, ItemAttribute attribute, const VARIANT& value);

    MainWindow window_;
    // The component's help file is known, and current, while the component lives.
    HelpFile help_{"Dashport"};
};
