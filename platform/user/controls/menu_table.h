#pragma once
// Inside the menus: the records behind menu handles, in one process-wide table with its own
// lock. Nothing that sends messages runs under that lock: callers copy what they need out.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/user/controls/menu.h"

namespace platform::user::detail {

struct MenuEntry {
    UINT type = MFT_STRING;  // MFT_* bits
    UINT state = 0;          // MF_GRAYED, MF_DISABLED, MF_CHECKED, MF_HILITE, MF_DEFAULT
    UINT id = 0;
    HMENU subMenu = nullptr;
    std::string text;
    ULONG_PTR data = 0;
    HBITMAP checkedBitmap = nullptr;
    HBITMAP uncheckedBitmap = nullptr;
    HBITMAP itemBitmap = nullptr;
    // As last laid out: client coordinates of a pop-up, window coordinates of a menu bar.
    RECT rect{};

    bool separator() const { return (type & MFT_SEPARATOR) != 0; }
    bool ownerDrawn() const { return (type & MFT_OWNERDRAW) != 0; }
    bool disabled() const { return (state & (MF_GRAYED | MF_DISABLED)) != 0; }
    bool checked() const { return (state & MF_CHECKED) != 0; }
    bool selected() const { return (state & MF_HILITE) != 0; }
};

struct MenuRecord {
    bool popup = false;
    std::vector<MenuEntry> items;
    HBRUSH background = nullptr;
    DWORD style = 0;
    UINT maxHeight = 0;
    DWORD helpId = 0;
    ULONG_PTR data = 0;
};

// A copy of the menu; nullopt for a handle that is not a menu.
std::optional<MenuRecord> readMenu(HMENU menu);
// Changes the live record under the table's lock; false for a handle that is not a menu.
bool changeMenu(HMENU menu, const std::function<void(MenuRecord&)>& change);

// An item: the menu that holds it and its position there.
struct ItemRef {
    HMENU menu = nullptr;
    int position = -1;
};
// By position (MF_BYPOSITION) in `menu`, or by command identifier in `menu` and its sub-menus
// (depth first); nullopt when there is no such item.
std::optional<ItemRef> findItem(HMENU menu, UINT item, UINT flags);

// Stores the item rectangles of a layout.
void storeItemRects(HMENU menu, const std::vector<RECT>& rects);
// Sets or clears MF_HILITE on one item; false when it had that state already.
bool setItemSelected(HMENU menu, int position, bool selected);

}  // namespace platform::user::detail
