/*
 * Declares the identifiers and dual interfaces of the component's type library: GUID constants for
 * the library, its classes, its interfaces and two enumeration types, the enumerations with fixed
 * values, and interfaces whose declaration order is their slot order. Each interface derives from
 * IDispatch, so its first method follows IDispatch's seven slots (three of IUnknown, four of
 * IDispatch). A method is reached either through its vtable slot or through IDispatch::Invoke with
 * kFirstMethodDispid plus its position, so the two must agree. Moving, adding or removing a method
 * changes both its slot and its dispatch identifier.
 */
#pragma once
// The component's type library: classes, interfaces and enumerations, identifiers and slot
// order. Hosts and the component both compile against this contract.

#include "platform/com/dispatch.h"
#include "platform/com/unknown.h"
#include "platform/com/variant.h"

using platform::makeGuid;

inline constexpr GUID LIBID_Guidashport =
    makeGuid(0x39FBCD41, 0x4B83, 0x11D5, {0x8A, 0xB2, 0x00, 0x50, 0xBF, 0x12, 0x7F, 0x63});
inline constexpr CLSID CLSID_GUIDashport =
    makeGuid(0x39FBCD44, 0x4B83, 0x11D5, {0x8A, 0xB2, 0x00, 0x50, 0xBF, 0x12, 0x7F, 0x63});
inline constexpr IID IID_IUIDashport =
    makeGuid(0x39FBCD43, 0x4B83, 0x11D5, {0x8A, 0xB2, 0x00, 0x50, 0xBF, 0x12, 0x7F, 0x63});
inline constexpr IID IID_IUIKernelSupport =
    makeGuid(0x39FBCD40, 0x4B83, 0x11D5, {0x8A, 0xB2, 0x00, 0x50, 0xBF, 0x12, 0x7F, 0x63});
inline constexpr CLSID CLSID_ScriptCallback =
    makeGuid(0x39FBCD42, 0x4B83, 0x11D5, {0x8A, 0xB2, 0x00, 0x50, 0xBF, 0x12, 0x7F, 0x63});
inline constexpr IID IID_IScriptCallback =
    makeGuid(0x39FBCD45, 0x4B83, 0x11D5, {0x8A, 0xB2, 0x00, 0x50, 0xBF, 0x12, 0x7F, 0x63});
inline constexpr CLSID CLSID_BundlePageCallback =
    makeGuid(0xA3CADE0B, 0x322E, 0x4C55, {0xA6, 0x4E, 0x82, 0xFA, 0xFB, 0x77, 0xD1, 0x9C});
inline constexpr IID IID_IBundlePageCallback =
    makeGuid(0xA3CADE0A, 0x322E, 0x4C55, {0xA6, 0x4E, 0x82, 0xFA, 0xFB, 0x77, 0xD1, 0x9C});
inline constexpr CLSID CLSID_KeyvisualCallback =
    makeGuid(0x0484C8F1, 0xDB2B, 0x4744, {0xAB, 0x57, 0xA1, 0x6B, 0x6E, 0xDD, 0xEB, 0xEE});
inline constexpr IID IID_IKeyvisualCallback =
    makeGuid(0x0484C8F0, 0xDB2B, 0x4744, {0xAB, 0x57, 0xA1, 0x6B, 0x6E, 0xDD, 0xEB, 0xEE});
// These two identify the enumeration types declared below, not any class or interface.
inline constexpr GUID GUID_EGuiOnlineState =
    makeGuid(0x39FBCD47, 0x4B83, 0x11D5, {0x8A, 0xB2, 0x00, 0x50, 0xBF, 0x12, 0x7F, 0x63});
inline constexpr GUID GUID_ESectionContentType =
    makeGuid(0x39FBCD48, 0x4B83, 0x11D5, {0x8A, 0xB2, 0x00, 0x50, 0xBF, 0x12, 0x7F, 0x63});

// Values are explicit because they cross the interface as 32-bit integers, so renumbering one
// changes what the other side reads.
enum EGuiOnlineState : int32_t {
    EGUI_OFFLINE = 0,
    EGUI_CONNECTING = 1,
    EGUI_ONLINE = 2,
    EGUI_UNK = 3,
};

enum ESectionContentType : int32_t {
    ESCT_EMPTY = 0,
    ESCT_DIRECT = 1,
    ESCT_FILE = 2,
    ESCT_URL = 3,
};

// Dispatch identifiers of every dual interface: this base plus the method's position.
constexpr DISPID kFirstMethodDispid = 0x60020000;

struct IUIDashport : IDispatch {
    virtual HRESULT ShowDashport(IUnknown* kernel, IUnknown* accmodeProf, IUnknown* dialer,
                                 IUnknown* autodialer, int32_t topWindow) = 0;
    virtual HRESULT GetMainWindow(uint32_t* hWnd) = 0;
};

struct IUIKernelSupport : IDispatch {
    virtual HRESULT GetUIItemAttribute(BSTR item, BSTR attribute, VARIANT* value) = 0;
    virtual HRESULT SetUIItemAttribute(BSTR item, BSTR attribute, VARIANT value) = 0;
    virtual HRESULT SetOnlineState(EGuiOnlineState onlState) = 0;
    virtual HRESULT NotifyUpdateCheckReady() = 0;
    virtual HRESULT RestartConnTimer() = 0;
};

// All seventeen methods are pure virtual, so an implementation must define each one. Removing one
// shifts the slot and the dispatch identifier of every method after it.
struct IScriptCallback : IDispatch {
    virtual HRESULT PopupMenu(BSTR background, uint32_t ox, uint32_t oy, uint32_t offs,
                              BSTR options) = 0;
    virtual HRESULT LeaveMenu() = 0;
    virtual HRESULT OnClick(BSTR bstrItem) = 0;
    virtual HRESULT OnProp(BSTR btn) = 0;
    virtual HRESULT OnLoad(BSTR frameName, IDispatch* elems) = 0;
    virtual HRESULT OnUnload(BSTR frameName) = 0;
    virtual HRESULT OnEnd(VARIANT flag) = 0;
    virtual HRESULT GetImage(BSTR imgName, IDispatch** image) = 0;
    virtual HRESULT AddTab(BSTR caption, uint32_t id) = 0;
    virtual HRESULT AddButton(BSTR caption, BSTR menu) = 0;
    virtual HRESULT AddConnectMenu(BSTR menu) = 0;
    virtual HRESULT AddPartnerButton(BSTR imgName, BSTR menu) = 0;
    virtual HRESULT SetPage(uint32_t id, BSTR targetFrame, BSTR targetSec, BSTR content,
                            ESectionContentType typ) = 0;
    virtual HRESULT AddView(BSTR name, uint32_t x, uint32_t y, uint32_t w, uint32_t h,
                            BSTR content) = 0;
    virtual HRESULT AddCommand(BSTR key, BSTR app, BSTR args) = 0;
    virtual HRESULT AddOfflineCommand(BSTR key, BSTR app, BSTR args, BSTR offlArgs) = 0;
    virtual HRESULT OpenBrowser(BSTR url) = 0;
};

// Dispatch identifiers count from the same base in each interface. This OnClick and
// IKeyvisualCallback::OnClick, both first, therefore share one identifier, while
// IScriptCallback::OnClick, third there, lies two above it; only the interface tells them apart.
struct IBundlePageCallback : IDispatch {
    virtual HRESULT OnClick(BSTR bstrItem) = 0;
    virtual HRESULT OnSetup(BSTR bstrItem) = 0;
    virtual HRESULT ShowURL(BSTR bstrItem) = 0;
};

struct IKeyvisualCallback : IDispatch {
    virtual HRESULT OnClick(BSTR bstrItem) = 0;
};
