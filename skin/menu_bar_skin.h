#pragma once
// The skin of the main window's menu bar and its pop-ups: owner-drawn entries that match the
// skin. The main window attaches it at creation, offers it the messages it does not handle
// itself, and releases it with the window. Until the owner-drawn entries are built, the menus
// keep the platform's own drawing and the skin takes no message.

#include "platform/user/types.h"

class MenuBarSkin {
public:
    MenuBarSkin() = default;
    MenuBarSkin(const MenuBarSkin&) = delete;
    MenuBarSkin& operator=(const MenuBarSkin&) = delete;

    void Attach(HWND window) { window_ = window; }
    // Measure-item and draw-item messages of menu entries; true when taken.
    bool HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
    void Release() { window_ = nullptr; }

private:
    HWND window_ = nullptr;
};
