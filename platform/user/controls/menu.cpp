// Menus as data: the table of menu records and the operations that build, change and read
// them. Showing and tracking live in menu_drawing.cpp and menu_tracking.cpp.
#include "platform/user/controls/menu.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "platform/user/controls/menu_table.h"
#include "platform/user/controls/object_handles.h"

namespace platform::user {
namespace detail {
namespace {

// Holds every menu of the process, keyed by handle. Each read or write of `menus` happens under
// `mutex`. A submenu is an entry of its own, referenced by handle from its item, not a nested
// record.
struct MenuTable {
    std::mutex mutex;
    std::unordered_map<HMENU, MenuRecord> menus;
};

// Never destroyed: windows of other threads may still draw their menus at exit.
MenuTable& table() {
    static auto* instance = new MenuTable;
    return *instance;
}

// The caller holds the mutex. Pointers into an unordered_map stay valid until that entry is
// erased, so they survive other insertions while the lock is held.
MenuRecord* lookupMenu(HMENU menu) {
    auto it = table().menus.find(menu);
    return it == table().menus.end() ? nullptr : &it->second;
}

// Depth first; `visited` keeps a menu that (wrongly) holds itself from being searched again.
bool findByCommand(HMENU menu, UINT id, ItemRef& found, std::vector<HMENU>& visited) {
    // A handle missing from the table, or one already searched, yields nothing.
    MenuRecord* record = lookupMenu(menu);
    if (record == nullptr || std::find(visited.begin(), visited.end(), menu) != visited.end()) {
        return false;
    }
    visited.push_back(menu);
    for (size_t i = 0; i < record->items.size(); ++i) {
        const MenuEntry& entry = record->items[i];
        // An item with a submenu is searched into but never matched itself. The first match in
        // depth-first order wins, so an equal id inside an earlier submenu hides a later item.
        if (entry.subMenu != nullptr) {
            if (findByCommand(entry.subMenu, id, found, visited)) return true;
        } else if (!entry.separator() && entry.id == id) {
            found = {menu, static_cast<int>(i)};
            return true;
        }
    }
    return false;
}

// The menu and every menu below it, each once (a menu wrongly holding itself ends there).
// Lock held.
std::vector<HMENU> menuTree(HMENU menu) {
    // Works breadth first over a growing list. Checking the list before adding makes cycles and
    // shared submenus appear once. Example: A holding B and C, with C holding B, gives A, B, C.
    std::vector<HMENU> tree{menu};
    for (size_t i = 0; i < tree.size(); ++i) {
        MenuRecord* record = lookupMenu(tree[i]);
        // A handle that is not in the table stays in the list but adds no children.
        if (record == nullptr) continue;
        for (const auto& entry : record->items) {
            HMENU sub = entry.subMenu;
            if (sub != nullptr && std::find(tree.begin(), tree.end(), sub) == tree.end()) {
                tree.push_back(sub);
            }
        }
    }
    return tree;
}

// By position only the given menu is checked. By command the whole tree below it is searched, so
// the result may name a submenu as the item's holder.
std::optional<ItemRef> findLocked(HMENU menu, UINT item, UINT flags) {
    MenuRecord* record = lookupMenu(menu);
    if (record == nullptr) return std::nullopt;
    if (flags & MF_BYPOSITION) {
        if (item >= record->items.size()) return std::nullopt;
        return ItemRef{menu, static_cast<int>(item)};
    }
    ItemRef found;
    std::vector<HMENU> visited;
    if (!findByCommand(menu, item, found, visited)) return std::nullopt;
    return found;
}

}  // namespace

// Returns a copy, so the caller can read it after the lock is released without racing later
// changes.
std::optional<MenuRecord> readMenu(HMENU menu) {
    std::lock_guard guard(table().mutex);
    MenuRecord* record = lookupMenu(menu);
    if (record == nullptr) return std::nullopt;
    return *record;
}

// `change` runs with the lock held. It must not call anything here that locks again, because
// std::mutex is not recursive.
bool changeMenu(HMENU menu, const std::function<void(MenuRecord&)>& change) {
    std::lock_guard guard(table().mutex);
    MenuRecord* record = lookupMenu(menu);
    if (record == nullptr) return false;
    change(*record);
    return true;
}

std::optional<ItemRef> findItem(HMENU menu, UINT item, UINT flags) {
    std::lock_guard guard(table().mutex);
    return findLocked(menu, item, flags);
}

// Rect i goes to item i. Whatever lies beyond the shorter of the two lists is left alone.
void storeItemRects(HMENU menu, const std::vector<RECT>& rects) {
    changeMenu(menu, [&](MenuRecord& record) {
        for (size_t i = 0; i < record.items.size() && i < rects.size(); ++i) {
            record.items[i].rect = rects[i];
        }
    });
}

// True only when the highlight bit actually changed. An unknown menu or an out-of-range position
// also gives false.
bool setItemSelected(HMENU menu, int position, bool selected) {
    bool changed = false;
    changeMenu(menu, [&](MenuRecord& record) {
        if (position < 0 || static_cast<size_t>(position) >= record.items.size()) return;
        UINT& state = record.items[static_cast<size_t>(position)].state;
        const UINT wanted = selected ? (state | MF_HILITE) : (state & ~MF_HILITE);
        changed = wanted != state;
        state = wanted;
    });
    return changed;
}

}  // namespace detail

using namespace detail;

namespace {

// The handle is taken before the lock, and the new record starts with no items.
HMENU newMenu(bool popup) {
    auto handle = reinterpret_cast<HMENU>(newObjectHandle());
    std::lock_guard guard(table().mutex);
    MenuRecord record;
    record.popup = popup;
    table().menus.emplace(handle, std::move(record));
    return handle;
}

// An item as appendMenu, insertMenu and modifyMenu describe it.
MenuEntry entryFromFlags(UINT flags, UINT_PTR idOrSubMenu, std::string_view text) {
    // Only the type and state bit groups are kept, so MF_POPUP and MF_BYPOSITION never reach the
    // item. For a popup the same value serves as the submenu handle and, truncated to UINT, as the
    // id. A separator keeps no text.
    MenuEntry entry;
    entry.type = flags & (MF_SEPARATOR | MF_OWNERDRAW | MF_BITMAP | MF_MENUBREAK | MF_MENUBARBREAK |
                          MF_RIGHTJUSTIFY);
    entry.state = flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_HILITE | MF_DEFAULT);
    if (flags & MF_POPUP) {
        entry.subMenu = reinterpret_cast<HMENU>(idOrSubMenu);
        entry.id = static_cast<UINT>(idOrSubMenu);
    } else {
        entry.id = static_cast<UINT>(idOrSubMenu);
    }
    if (!(flags & MF_SEPARATOR)) entry.text = std::string(text);
    return entry;
}

// Only the exact structure size is accepted; any other cbSize fails.
bool validInfo(const MENUITEMINFO& info) { return info.cbSize == sizeof(MENUITEMINFO); }

// Fields are copied only for their mask bits, in this order. With both MIIM_TYPE and MIIM_STRING
// set, the string wins. MIIM_TYPE takes text only for string items with a non-null pointer. State
// bits other than grayed, checked, hilite and default are dropped.
void applyInfo(MenuEntry& entry, const MENUITEMINFO& info) {
    if (info.fMask & MIIM_FTYPE) entry.type = info.fType;
    if (info.fMask & MIIM_TYPE) {
        entry.type = info.fType;
        const bool stringType = (info.fType & (MFT_SEPARATOR | MFT_BITMAP)) == 0;
        if (stringType && info.dwTypeData != nullptr) entry.text = info.dwTypeData;
    }
    if (info.fMask & MIIM_STRING) entry.text = info.dwTypeData != nullptr ? info.dwTypeData : "";
    if (info.fMask & MIIM_STATE) {
        entry.state = info.fState & (MFS_GRAYED | MFS_CHECKED | MFS_HILITE | MFS_DEFAULT);
    }
    if (info.fMask & MIIM_ID) entry.id = info.wID;
    if (info.fMask & MIIM_SUBMENU) entry.subMenu = info.hSubMenu;
    if (info.fMask & MIIM_DATA) entry.data = info.dwItemData;
    if (info.fMask & MIIM_CHECKMARKS) {
        entry.checkedBitmap = info.hbmpChecked;
        entry.uncheckedBitmap = info.hbmpUnchecked;
    }
    if (info.fMask & MIIM_BITMAP) entry.itemBitmap = info.hbmpItem;
}

// Copies text into a caller's buffer of `size` bytes; returns the bytes copied.
UINT copyText(const std::string& text, char* buffer, UINT size) {
    // Truncates to size - 1 bytes and always terminates. Example: "File" into 3 bytes writes "Fi"
    // and returns 2.
    if (buffer == nullptr || size == 0) return 0;
    const size_t count = std::min<size_t>(text.size(), size - 1);
    std::memcpy(buffer, text.data(), count);
    buffer[count] = '\0';
    return static_cast<UINT>(count);
}

// By position, any index past the end appends, which is how appendMenu works with UINT(-1). By
// command, the entry goes before the found item, in whichever menu of the tree holds it.
bool insertEntry(HMENU menu, UINT item, bool byPosition, MenuEntry entry) {
    std::lock_guard guard(table().mutex);
    MenuRecord* record = lookupMenu(menu);
    if (record == nullptr) return false;
    if (byPosition) {
        const size_t at = std::min<size_t>(item, record->items.size());
        record->items.insert(record->items.begin() + static_cast<ptrdiff_t>(at), std::move(entry));
        return true;
    }
    auto found = findLocked(menu, item, MF_BYCOMMAND);
    if (!found) return false;
    // The holder exists, because findLocked just found the item in it under the same lock.
    MenuRecord* holder = lookupMenu(found->menu);
    holder->items.insert(holder->items.begin() + found->position, std::move(entry));
    return true;
}

// Takes an item out; returns whether it existed, and its sub-menu.
bool takeOut(HMENU menu, UINT item, UINT flags, HMENU& subMenu) {
    std::lock_guard guard(table().mutex);
    auto found = findLocked(menu, item, flags);
    if (!found) return false;
    MenuRecord* holder = lookupMenu(found->menu);
    subMenu = holder->items[static_cast<size_t>(found->position)].subMenu;
    holder->items.erase(holder->items.begin() + found->position);
    return true;
}

// Runs `read` on the item; false when it does not exist.
template <class Read>
bool readItem(HMENU menu, UINT item, UINT flags, Read read) {
    std::lock_guard guard(table().mutex);
    auto found = findLocked(menu, item, flags);
    if (!found) return false;
    read(lookupMenu(found->menu)->items[static_cast<size_t>(found->position)]);
    return true;
}

// Works like readItem but gives `change` an entry it can modify. Both callbacks run under the
// lock, so neither may lock again.
template <class Change>
bool changeItem(HMENU menu, UINT item, UINT flags, Change change) {
    std::lock_guard guard(table().mutex);
    auto found = findLocked(menu, item, flags);
    if (!found) return false;
    change(lookupMenu(found->menu)->items[static_cast<size_t>(found->position)]);
    return true;
}

// Recurses into each popup's children, so every submenu becomes a new popup menu. Only the grayed,
// checked and owner-draw flags of the resource carry over, and a separator takes neither these
// flags nor any text.
HMENU buildMenu(std::span<const resources::MenuItem> items, bool popup) {
    HMENU menu = newMenu(popup);
    for (const auto& item : items) {
        UINT flags = 0;
        if (item.flags & resources::kMenuGrayed) flags |= MF_GRAYED;
        if (item.flags & resources::kMenuChecked) flags |= MF_CHECKED;
        if (item.flags & resources::kMenuOwnerDraw) flags |= MF_OWNERDRAW;
        if (item.flags & resources::kMenuSeparator) {
            appendMenu(menu, MF_SEPARATOR, 0);
        } else if (item.flags & resources::kMenuPopup) {
            HMENU sub = buildMenu(item.children, true);
            appendMenu(menu, flags | MF_POPUP, reinterpret_cast<UINT_PTR>(sub), item.text);
        } else {
            appendMenu(menu, flags, item.id, item.text);
        }
    }
    return menu;
}

}  // namespace

HMENU createMenu() { return newMenu(false); }
HMENU createPopupMenu() { return newMenu(true); }

// Erases the menu and everything below it in one step under the lock, each menu once, even when
// the tree has cycles.
bool destroyMenu(HMENU menu) {
    std::lock_guard guard(table().mutex);
    if (lookupMenu(menu) == nullptr) return false;
    for (HMENU each : menuTree(menu)) table().menus.erase(each);
    return true;
}

bool isMenu(HMENU menu) {
    std::lock_guard guard(table().mutex);
    return lookupMenu(menu) != nullptr;
}

HMENU loadMenu(const Library& library, const resources::ResourceId& id) {
    auto items = resources::loadMenu(library, id);
    if (!items) return nullptr;
    return loadMenuIndirect(*items);
}

HMENU loadMenuIndirect(std::span<const resources::MenuItem> items) {
    return buildMenu(items, false);
}

bool appendMenu(HMENU menu, UINT flags, UINT_PTR idOrSubMenu, std::string_view text) {
    // insertEntry clamps a position of UINT(-1) to the end of the menu.
    return insertEntry(menu, UINT(-1), true, entryFromFlags(flags, idOrSubMenu, text));
}

bool insertMenu(HMENU menu, UINT item, UINT flags, UINT_PTR idOrSubMenu, std::string_view text) {
    return insertEntry(menu, item, (flags & MF_BYPOSITION) != 0,
                       entryFromFlags(flags, idOrSubMenu, text));
}

bool insertMenuItem(HMENU menu, UINT item, bool byPosition, const MENUITEMINFO& info) {
    if (!validInfo(info)) return false;
    MenuEntry entry;
    applyInfo(entry, info);
    return insertEntry(menu, item, byPosition, std::move(entry));
}

bool modifyMenu(HMENU menu, UINT item, UINT flags, UINT_PTR idOrSubMenu, std::string_view text) {
    HMENU replaced = nullptr;
    // The new entry is built before the lock is taken. modifyMenu keeps the item's data and
    // replaces everything else.
    const MenuEntry fresh = entryFromFlags(flags, idOrSubMenu, text);
    const bool done = changeItem(menu, item, flags, [&](MenuEntry& entry) {
        if (entry.subMenu != fresh.subMenu) replaced = entry.subMenu;
        const ULONG_PTR data = entry.data;
        entry = fresh;
        entry.data = data;
    });
    // A submenu that the change replaced is destroyed only after the lock is released, since
    // destroyMenu takes the same lock. A menu is never destroyed through its own item.
    if (replaced != nullptr && replaced != menu) destroyMenu(replaced);
    return done;
}

// Unlike deleteMenu, this leaves a detached submenu alive, for the caller to reuse or destroy.
bool removeMenu(HMENU menu, UINT item, UINT flags) {
    HMENU subMenu = nullptr;
    return takeOut(menu, item, flags, subMenu);
}

bool deleteMenu(HMENU menu, UINT item, UINT flags) {
    HMENU subMenu = nullptr;
    if (!takeOut(menu, item, flags, subMenu)) return false;
    if (subMenu != nullptr && subMenu != menu) destroyMenu(subMenu);
    return true;
}

int getMenuItemCount(HMENU menu) {
    std::lock_guard guard(table().mutex);
    MenuRecord* record = lookupMenu(menu);
    return record == nullptr ? -1 : static_cast<int>(record->items.size());
}

// An item with a submenu, a missing item and a negative position all give UINT(-1).
UINT getMenuItemId(HMENU menu, int position) {
    UINT id = UINT(-1);
    if (position < 0) return id;
    readItem(menu, static_cast<UINT>(position), MF_BYPOSITION, [&](const MenuEntry& entry) {
        if (entry.subMenu == nullptr) id = entry.id;
    });
    return id;
}

HMENU getSubMenu(HMENU menu, int position) {
    HMENU sub = nullptr;
    if (position < 0) return nullptr;
    readItem(menu, static_cast<UINT>(position), MF_BYPOSITION,
             [&](const MenuEntry& entry) { sub = entry.subMenu; });
    return sub;
}

// With no buffer, returns the text's length without the terminator; with a buffer, returns the
// bytes copied. Gives 0 when the item is missing or size is not positive.
int getMenuString(HMENU menu, UINT item, char* buffer, int size, UINT flags) {
    int result = 0;
    readItem(menu, item, flags, [&](const MenuEntry& entry) {
        if (buffer == nullptr) {
            result = static_cast<int>(entry.text.size());
        } else if (size > 0) {
            result = static_cast<int>(copyText(entry.text, buffer, static_cast<UINT>(size)));
        }
    });
    return result;
}

std::string menuString(HMENU menu, UINT item, UINT flags) {
    std::string text;
    readItem(menu, item, flags, [&](const MenuEntry& entry) { text = entry.text; });
    return text;
}

UINT getMenuState(HMENU menu, UINT item, UINT flags) {
    UINT state = UINT(-1);
    std::lock_guard guard(table().mutex);
    auto found = findLocked(menu, item, flags);
    if (!found) return state;
    const MenuEntry& entry = lookupMenu(found->menu)->items[static_cast<size_t>(found->position)];
    state = entry.state | entry.type;
    if (entry.subMenu != nullptr) {
        MenuRecord* sub = lookupMenu(entry.subMenu);
        const UINT count = sub == nullptr ? 0 : static_cast<UINT>(sub->items.size());
        // For a submenu item, the low byte holds the flags with MF_POPUP added, and the next byte
        // holds the submenu's item count & 0xFF. Example: a 3-item submenu gives 0x0300 | flags.
        state = ((state | MF_POPUP) & 0xFF) | ((count & 0xFF) << 8);
    }
    return state;
}

// Returns the previous grayed and disabled bits, or -1 for a missing item. Only those two bits of
// `flags` are applied; the other bits, such as MF_BYPOSITION, only choose how the item is found.
int enableMenuItem(HMENU menu, UINT item, UINT flags) {
    int previous = -1;
    changeItem(menu, item, flags, [&](MenuEntry& entry) {
        previous = static_cast<int>(entry.state & (MF_GRAYED | MF_DISABLED));
        entry.state =
            (entry.state & ~(MF_GRAYED | MF_DISABLED)) | (flags & (MF_GRAYED | MF_DISABLED));
    });
    return previous;
}

// Returns the previous MF_CHECKED bit, or DWORD(-1) when the item is missing.
DWORD checkMenuItem(HMENU menu, UINT item, UINT flags) {
    DWORD previous = DWORD(-1);
    changeItem(menu, item, flags, [&](MenuEntry& entry) {
        previous = entry.state & MF_CHECKED;
        entry.state = (entry.state & ~MF_CHECKED) | (flags & MF_CHECKED);
    });
    return previous;
}

bool setMenuItemInfo(HMENU menu, UINT item, bool byPosition, const MENUITEMINFO& info) {
    if (!validInfo(info)) return false;
    return changeItem(menu, item, byPosition ? MF_BYPOSITION : MF_BYCOMMAND,
                      [&](MenuEntry& entry) { applyInfo(entry, info); });
}

// Writes only the fields named in fMask. For text, a null dwTypeData receives the length in cch.
// Otherwise cch is read as the buffer size and then overwritten with the number of bytes copied.
bool getMenuItemInfo(HMENU menu, UINT item, bool byPosition, MENUITEMINFO& info) {
    if (!validInfo(info)) return false;
    return readItem(menu, item, byPosition ? MF_BYPOSITION : MF_BYCOMMAND,
                    [&](const MenuEntry& entry) {
                        if (info.fMask & (MIIM_FTYPE | MIIM_TYPE)) info.fType = entry.type;
                        if (info.fMask & MIIM_STATE) info.fState = entry.state;
                        if (info.fMask & MIIM_ID) info.wID = entry.id;
                        if (info.fMask & MIIM_SUBMENU) info.hSubMenu = entry.subMenu;
                        if (info.fMask & MIIM_DATA) info.dwItemData = entry.data;
                        if (info.fMask & MIIM_CHECKMARKS) {
                            info.hbmpChecked = entry.checkedBitmap;
                            info.hbmpUnchecked = entry.uncheckedBitmap;
                        }
                        if (info.fMask & MIIM_BITMAP) info.hbmpItem = entry.itemBitmap;
                        if (info.fMask & (MIIM_STRING | MIIM_TYPE)) {
                            if (info.dwTypeData == nullptr) {
                                info.cch = static_cast<UINT>(entry.text.size());
                            } else {
                                info.cch = copyText(entry.text, info.dwTypeData, info.cch);
                            }
                        }
                    });
}

bool setMenuInfo(HMENU menu, const MENUINFO& info) {
    if (info.cbSize != sizeof(MENUINFO)) return false;
    std::lock_guard guard(table().mutex);
    if (lookupMenu(menu) == nullptr) return false;
    std::vector<HMENU> targets{menu};
    // With MIM_APPLYTOSUBMENUS, every menu in the tree gets the same fields, each menu once.
    if (info.fMask & MIM_APPLYTOSUBMENUS) targets = menuTree(menu);
    for (HMENU each : targets) {
        MenuRecord* record = lookupMenu(each);
        if (record == nullptr) continue;
        if (info.fMask & MIM_BACKGROUND) record->background = info.hbrBack;
        if (info.fMask & MIM_STYLE) record->style = info.dwStyle;
        if (info.fMask & MIM_MENUDATA) record->data = info.dwMenuData;
        if (info.fMask & MIM_MAXHEIGHT) record->maxHeight = info.cyMax;
        if (info.fMask & MIM_HELPID) record->helpId = info.dwContextHelpID;
    }
    return true;
}

bool getMenuInfo(HMENU menu, MENUINFO& info) {
    if (info.cbSize != sizeof(MENUINFO)) return false;
    // Reads a copy, so the fields are filled in after the lock is released.
    auto record = readMenu(menu);
    if (!record) return false;
    if (info.fMask & MIM_BACKGROUND) info.hbrBack = record->background;
    if (info.fMask & MIM_STYLE) info.dwStyle = record->style;
    if (info.fMask & MIM_MENUDATA) info.dwMenuData = record->data;
    if (info.fMask & MIM_MAXHEIGHT) info.cyMax = record->maxHeight;
    if (info.fMask & MIM_HELPID) info.dwContextHelpID = record->helpId;
    return true;
}

bool setMenuBackground(HMENU menu, HBRUSH brush) {
    MENUINFO info;
    info.fMask = MIM_BACKGROUND;
    info.hbrBack = brush;
    return setMenuInfo(menu, info);
}

}  // namespace platform::user
