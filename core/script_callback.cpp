#include "core/script_callback.h"

#include "platform/strings/bstr.h"

void* ScriptCallback::findInterface(const IID& iid) {
    if (iid == IID_IScriptCallback || iid == IID_IDispatch)
        return static_cast<IScriptCallback*>(this);
    return nullptr;
}

HRESULT ScriptCallback::PopupMenu(BSTR, uint32_t, uint32_t, uint32_t, BSTR) { return S_OK; }

HRESULT ScriptCallback::LeaveMenu() { return S_OK; }

HRESULT ScriptCallback::OnClick(BSTR bstrItem) {
    // The connect and hang-up notices go to the main window, which a created object lacks.
    lastClicked_ = platform::bstrToUtf8(bstrItem);
    return S_OK;
}

HRESULT ScriptCallback::OnProp(BSTR) { return S_OK; }

HRESULT ScriptCallback::OnLoad(BSTR, IDispatch*) { return S_OK; }

HRESULT ScriptCallback::OnUnload(BSTR) { return S_OK; }

HRESULT ScriptCallback::OnEnd(VARIANT) { return S_OK; }

HRESULT ScriptCallback::GetImage(BSTR, IDispatch** image) {
    if (image) *image = nullptr;
    return E_FAIL;
}

HRESULT ScriptCallback::AddTab(BSTR, uint32_t) { return S_OK; }

HRESULT ScriptCallback::AddButton(BSTR, BSTR) { return S_OK; }

HRESULT ScriptCallback::AddConnectMenu(BSTR) { return S_OK; }

HRESULT ScriptCallback::AddPartnerButton(BSTR, BSTR) { return S_OK; }

HRESULT ScriptCallback::SetPage(uint32_t, BSTR, BSTR, BSTR, ESectionContentType) { return S_OK; }

HRESULT ScriptCallback::AddView(BSTR, uint32_t, uint32_t, uint32_t, uint32_t, BSTR) {
    return E_FAIL;  // no view frame to hold the view
}

HRESULT ScriptCallback::AddCommand(BSTR, BSTR, BSTR) {
    return E_FAIL;  // no command table
}

HRESULT ScriptCallback::AddOfflineCommand(BSTR, BSTR, BSTR, BSTR) { return E_FAIL; }

HRESULT ScriptCallback::OpenBrowser(BSTR) { return S_OK; }
