#pragma once
// The skin of the main window's menu bar and its pop-ups: every entry owner-drawn, the menu bar
// on a strip of the "BG_MENU" picture, pop-ups white, the selected entry blue with white text,
// checked entries marked with the "CHECK" icon, all in "Arial" 11. The main window attaches it
// at creation, offers it the messages it does not handle itself, and releases it with the
// window.

#include "platform/gdi/icon.h"
#include "platform/gdi/objects.h"
#include "platform/system/library.h"
#include "platform/user/types.h"

struct DRAWITEMSTRUCT;
struct MEASUREITEMSTRUCT;

class MenuBarSkin {
public:
    // Popup entries are this high and this much wider than their text; their text stands this
    // far in, beside the check mark.
    static constexpr int kPopupItemHeight = 16;
    static constexpr int kTextIndent = 16;
    static constexpr int kCheckSize = 13;
    // Item data of menu bar entries.
    static constexpr ULONG_PTR kMenuBarItem = static_cast<ULONG_PTR>(-1);

    MenuBarSkin() = default;
    MenuBarSkin(const MenuBarSkin&) = delete;
    MenuBarSkin& operator=(const MenuBarSkin&) = delete;
    ~MenuBarSkin() { Release(); }

    // `pictures`: the component's own resources, which hold "BG_MENU" and "CHECK".
    void Attach(HWND window, const platform::Library& pictures);
    // Measure-item and draw-item messages of menu entries; true when taken.
    bool HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
    void Release();

    HBRUSH MenuBarBrush() const { return barBrush_.get(); }

private:
    void MakeMenuBarBrush(const platform::Library& pictures);
    void Measure(MEASUREITEMSTRUCT& item) const;
    void Draw(const DRAWITEMSTRUCT& item) const;

    HWND window_ = nullptr;
    platform::gdi::UniqueBrush barBrush_;
    platform::gdi::UniqueBrush popupBrush_;
    platform::gdi::UniqueBitmap strip_;
    platform::gdi::UniqueFont font_;
    platform::gdi::UniqueIcon check_;
};
