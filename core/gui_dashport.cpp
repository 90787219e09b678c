#include "core/gui_dashport.h"

#include "core/access_profile.h"
#include "core/window_messages.h"
#include "platform/com/com_ptr.h"
#include "platform/strings/bstr.h"
#include "platform/user/messaging.h"
#include "support/settings_key.h"
#include "support/skin_files.h"
#include "support/trace_channel.h"
#include "support/trace_logger.h"

using platform::ComPtr;

namespace {

// The base suite whose settings configure the trace.
constexpr const char* kBaseSuiteName = "Tamsuite";

// Queries `object` for an interface, holding the result in `held`.
template <typename T>
HRESULT queryInto(IUnknown* object, const IID& iid, ComPtr<T>& held) {
    if (!object) return E_POINTER;
    return object->QueryInterface(iid, held.outVoid());
}

void release(IUnknown* object) {
    if (object) object->Release();
}

}  // namespace

HRESULT GUIDashport::finalConstruct() {
    // The configured logger replaces the debugger-only one (or an earlier component's), which
    // is deleted here; from now on traces reach the trace file.
    InstallTraceLogger(std::make_unique<CVexaLogger>(kComponentOberflaeche, kBaseSuiteName));

    SkinFiles& skin = SkinFiles::Instance();
    skin.Init("standard");
    skin.Load("");

    return S_OK;
}

void GUIDashport::finalRelease() {
    // The main window goes before the logger, so that its last traces are written.
    window_.Destroy();
    ShutdownTraceLogger();
}

void* GUIDashport::findInterface(const IID& iid) {
    if (iid == IID_IUIDashport || iid == IID_IDispatch) return static_cast<IUIDashport*>(this);
    if (iid == IID_IUIKernelSupport) return static_cast<IUIKernelSupport*>(this);
    return nullptr;
}

// The kernel hands over its references to the profile, the dialer and the automatic dialer:
// each is released after its turn, whether it was taken, skipped or already held. After the
// first failed query the later ones are skipped.
void GUIDashport::TakeHostObjects(IUnknown* accmodeProf, IUnknown* dialer, IUnknown* autodialer) {
    HostObjects& host = window_.Host();
    bool queryFailed = false;
    auto take = [&](IUnknown* passed, const IID& iid, auto& held) {
        if (!held && !queryFailed) queryFailed = FAILED(queryInto(passed, iid, held));
        release(passed);
    };
    take(accmodeProf, IID_IAccessModeProfile, host.accessProfile);
    take(dialer, IID_IDialer, host.dialer);
    take(autodialer, IID_IAutoDialer, host.autoDialer);
}

HRESULT GUIDashport::ReadSettingsStore() {
    HostObjects& host = window_.Host();
    ComPtr<IUnknown> settingsObject;
    uint32_t userKey = 0;
    HRESULT hr = host.kernel->GetSettings(settingsObject.out(), &userKey);
    if (SUCCEEDED(hr)) hr = queryInto(settingsObject.get(), IID_IKernelSettings, host.settings);
    if (SUCCEEDED(hr)) host.userKey = userKey;
    return hr;
}

HRESULT GUIDashport::ShowDashport(IUnknown* kernel, IUnknown* accmodeProf, IUnknown* dialer,
                                  IUnknown* autodialer, int32_t topWindow) {
    if (window_.Exists()) return ShowAgain(kernel, accmodeProf, dialer);
    HostObjects& host = window_.Host();
    if (FAILED(queryInto(kernel, IID_IKernel, host.kernel))) {
        // The three handed-over references are the component's on every path, this one too.
        release(accmodeProf);
        release(dialer);
        release(autodialer);
        return E_FAIL;
    }
    TakeHostObjects(accmodeProf, dialer, autodialer);
    HRESULT settingsRead = ReadSettingsStore();

    window_.SetForeground(topWindow != 0);
    window_.Status().SetDialer(host.dialer);
    window_.Menus().Attach(host.settings, host.accessProfile, host.autoDialer, &window_.Status(),
                           host.userKey);
    window_.Info().Attach(host.settings, host.userKey);
    if (FAILED(settingsRead)) return E_FAIL;
    return window_.Create() ? S_OK : E_FAIL;
}

// The window exists already: it comes to the front where it is, and the kernel learns that it
// is shown. The kernel's references of this call are released; the automatic dialer's is not
// taken over on a repeated call.
HRESULT GUIDashport::ShowAgain(IUnknown* kernel, IUnknown* accmodeProf, IUnknown* dialer) {
    window_.BringToFront();
    ComPtr<IKernel> asked;
    if (SUCCEEDED(queryInto(kernel, IID_IKernel, asked))) {
        platform::Variant zero(0);
        asked->Notify(kNotifyWindowShown, zero.get());
    }
    asked.reset();
    release(kernel);
    release(accmodeProf);
    release(dialer);
    return S_OK;
}

HRESULT GUIDashport::GetMainWindow(uint32_t* hWnd) {
    if (!window_.Exists()) return E_FAIL;
    if (!hWnd) return E_POINTER;
    *hWnd = window_.Handle();
    return S_OK;
}

HRESULT GUIDashport::GetUIItemAttribute(BSTR item, BSTR attribute, VARIANT* value) {
    UiItem parsed;
    if (!ParseItemPath(platform::bstrToUtf8(item), parsed)) return kInvalidItemPath;
    ItemAttribute attr = ParseItemAttribute(platform::bstrToUtf8(attribute));
    if (attr == ItemAttribute::Unknown) return kUnknownAttribute;
    if (parsed.root != ItemRoot::Dashport) return S_OK;
    if (!value) return E_POINTER;

    platform::variantClear(*value);
    if (parsed.area == ItemArea::StatusBar) {
        std::string text;
        if (attr == ItemAttribute::Text)
            text = window_.Status().PartText(static_cast<int>(parsed.statusField) - 1);
        value->vt = VT_BSTR;
        value->bstrVal = platform::allocBstr(text);
    }
    return S_OK;
}

HRESULT GUIDashport::SetUIItemAttribute(BSTR item, BSTR attribute, VARIANT value) {
    UiItem parsed;
    if (!ParseItemPath(platform::bstrToUtf8(item), parsed)) return kInvalidItemPath;
    if (parsed.area == ItemArea::Notifier) {
        // The notification names the frame, the attribute the element; only a text is shown.
        if (value.vt == VT_BSTR) {
            window_.Frame().Pages().SetDirectText(parsed.notification,
                                                  platform::bstrToUtf8(attribute),
                                                  platform::bstrToUtf8(value.bstrVal));
        }
        return S_OK;
    }
    ItemAttribute attr = ParseItemAttribute(platform::bstrToUtf8(attribute));
    if (attr == ItemAttribute::Unknown) return kUnknownAttribute;
    if (parsed.root != ItemRoot::Dashport) return S_OK;

    switch (parsed.area) {
        case ItemArea::Menu:
            if (attr == ItemAttribute::Status) {
                if (IAutoDialer* autoDialer = window_.Host().autoDialer.get())
                    window_.Menus().ApplyAutoDialerState(autoDialer->State());
            } else {
                window_.Menus().ApplyToEntry(parsed.menuEntry, attr);
            }
            break;
        case ItemArea::StatusBar:
            ApplyStatusField(parsed.statusField, attr, value);
            break;
        default:
            break;
    }
    return S_OK;
}

void GUIDashport::ApplyStatusField(StatusField field, ItemAttribute attribute,
                                   const VARIANT& value) {
    // The kernel changed the user or the channels: the value does not matter.
    if (field == StatusField::UserProfile) {
        ReselectStoredAccessProfile(window_.Host(), window_.Menus(), window_.Status());
        window_.Menus().BuildUserList();
        window_.Menus().BuildAccessProfiles();
        return;
    }
    if (field == StatusField::MultiChannel) {
        window_.Status().Refresh();
        return;
    }
    platform::Variant text;
    if (FAILED(platform::variantChangeType(text.get(), value, VT_BSTR))) return;
    int part = static_cast<int>(field) - 1;
    if (attribute == ItemAttribute::Text) window_.Status().SetPartText(part, text.text());
    if (attribute == ItemAttribute::Tooltip) window_.Status().SetPartTooltip(part, text.text());
}

HRESULT GUIDashport::SetOnlineState(EGuiOnlineState onlState) {
    window_.OnOnlineState(onlState);
    return S_OK;
}

HRESULT GUIDashport::NotifyUpdateCheckReady() {
    // The window checks the pushed information later; no window, no message.
    if (window_.Exists())
        platform::user::postMessage(window_.Window(), kUpdateCheckReadyMessage, 0, 0);
    return S_OK;
}

HRESULT GUIDashport::RestartConnTimer() {
    window_.RestartIdleDeadline();
    return S_OK;
}
