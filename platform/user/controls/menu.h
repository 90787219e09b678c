#pragma once
// Menus: the menu bar of a top-level window and pop-up menus, with the Windows flags and
// structures.
//
// A menu is a list of items; an item is a string, a separator or an owner-drawn entry, has a
// command identifier or opens a sub-menu, and may be greyed (disabled) and checked. Items are
// named by position (MF_BYPOSITION) or by command identifier (MF_BYCOMMAND, the default), which
// looks through the sub-menus as well, depth first. Owner-drawn items keep their text, so that
// whoever draws them can read it back.
//
// Destroying a menu destroys its sub-menus; a menu set on a window is the window's until it is
// replaced (setMenu). Items with sub-menus answer getMenuItemId with -1.
//
// Showing: the menu bar lies in the non-client area above the client area (metrics.h); the
// window's frame painting draws it, and drawMenuBar draws it again after changes. Owner-drawn
// items are measured with WM_MEASUREITEM and drawn with WM_DRAWITEM (owner_draw.h), both sent
// to the window that owns the menu: the menu bar's window, or the owner given to
// trackPopupMenu. A menu's background brush (MENUINFO) fills what its items leave.
//
// Tracking: trackPopupMenu, and a press on the menu bar (or F10, Alt, Alt + mnemonic), run a
// modal loop on the calling thread that takes mouse and keyboard input until an item is chosen
// or the menu is dismissed. The owner gets WM_ENTERMENULOOP, WM_INITMENU (menu bar),
// WM_INITMENUPOPUP before each pop-up opens, WM_MENUSELECT as the selection moves (and
// (0xFFFF, 0) at the end), WM_EXITMENULOOP, and WM_ENTERIDLE (MSGF_MENU) whenever the loop has
// nothing to do: a test may queue its input there. On the headless display a loop that finds
// nothing to do after WM_ENTERIDLE ends as dismissed, so that no scripted run waits for a
// person. The chosen command is posted as WM_COMMAND (identifier, 0) to the owner, or returned
// with TPM_RETURNCMD.
//
// Keys while tracking: Up and Down move in a pop-up, Right opens a sub-menu (or goes to the
// next menu bar entry), Left closes one (or goes to the previous entry), Enter chooses, Escape
// closes one level, Alt or F10 closes all; a character chooses the item whose "&" mnemonic it
// is.

#include <span>
#include <string>
#include <string_view>

#include "platform/resources/resources.h"
#include "platform/system/library.h"
#include "platform/user/types.h"

// Flags of appendMenu, insertMenu, modifyMenu and the state queries.
constexpr UINT MF_INSERT = 0x00000000;
constexpr UINT MF_CHANGE = 0x00000080;
constexpr UINT MF_APPEND = 0x00000100;
constexpr UINT MF_DELETE = 0x00000200;
constexpr UINT MF_REMOVE = 0x00001000;
constexpr UINT MF_BYCOMMAND = 0x00000000;
constexpr UINT MF_BYPOSITION = 0x00000400;
constexpr UINT MF_SEPARATOR = 0x00000800;
constexpr UINT MF_ENABLED = 0x00000000;
constexpr UINT MF_GRAYED = 0x00000001;
constexpr UINT MF_DISABLED = 0x00000002;
constexpr UINT MF_UNCHECKED = 0x00000000;
constexpr UINT MF_CHECKED = 0x00000008;
constexpr UINT MF_USECHECKBITMAPS = 0x00000200;
constexpr UINT MF_STRING = 0x00000000;
constexpr UINT MF_BITMAP = 0x00000004;
constexpr UINT MF_OWNERDRAW = 0x00000100;
constexpr UINT MF_POPUP = 0x00000010;
constexpr UINT MF_MENUBARBREAK = 0x00000020;
constexpr UINT MF_MENUBREAK = 0x00000040;
constexpr UINT MF_UNHILITE = 0x00000000;
constexpr UINT MF_HILITE = 0x00000080;
constexpr UINT MF_DEFAULT = 0x00001000;
constexpr UINT MF_SYSMENU = 0x00002000;
constexpr UINT MF_HELP = 0x00004000;
constexpr UINT MF_RIGHTJUSTIFY = 0x00004000;
constexpr UINT MF_MOUSESELECT = 0x00008000;

// Item types (MENUITEMINFO::fType).
constexpr UINT MFT_STRING = MF_STRING;
constexpr UINT MFT_BITMAP = MF_BITMAP;
constexpr UINT MFT_MENUBARBREAK = MF_MENUBARBREAK;
constexpr UINT MFT_MENUBREAK = MF_MENUBREAK;
constexpr UINT MFT_OWNERDRAW = MF_OWNERDRAW;
constexpr UINT MFT_RADIOCHECK = 0x00000200;
constexpr UINT MFT_SEPARATOR = MF_SEPARATOR;
constexpr UINT MFT_RIGHTORDER = 0x00002000;
constexpr UINT MFT_RIGHTJUSTIFY = MF_RIGHTJUSTIFY;

// Item states (MENUITEMINFO::fState).
constexpr UINT MFS_GRAYED = 0x00000003;
constexpr UINT MFS_DISABLED = MFS_GRAYED;
constexpr UINT MFS_CHECKED = MF_CHECKED;
constexpr UINT MFS_HILITE = MF_HILITE;
constexpr UINT MFS_ENABLED = MF_ENABLED;
constexpr UINT MFS_UNCHECKED = MF_UNCHECKED;
constexpr UINT MFS_UNHILITE = MF_UNHILITE;
constexpr UINT MFS_DEFAULT = MF_DEFAULT;

// MENUITEMINFO::fMask: which members count.
constexpr UINT MIIM_STATE = 0x00000001;
constexpr UINT MIIM_ID = 0x00000002;
constexpr UINT MIIM_SUBMENU = 0x00000004;
constexpr UINT MIIM_CHECKMARKS = 0x00000008;
constexpr UINT MIIM_TYPE = 0x00000010;  // fType and, for strings, dwTypeData
constexpr UINT MIIM_DATA = 0x00000020;
constexpr UINT MIIM_STRING = 0x00000040;
constexpr UINT MIIM_BITMAP = 0x00000080;
constexpr UINT MIIM_FTYPE = 0x00000100;

// MENUINFO::fMask.
constexpr DWORD MIM_MAXHEIGHT = 0x00000001;
constexpr DWORD MIM_BACKGROUND = 0x00000002;
constexpr DWORD MIM_HELPID = 0x00000004;
constexpr DWORD MIM_MENUDATA = 0x00000008;
constexpr DWORD MIM_STYLE = 0x00000010;
constexpr DWORD MIM_APPLYTOSUBMENUS = 0x80000000;

// trackPopupMenu flags.
constexpr UINT TPM_LEFTBUTTON = 0x0000;
constexpr UINT TPM_RIGHTBUTTON = 0x0002;
constexpr UINT TPM_LEFTALIGN = 0x0000;
constexpr UINT TPM_CENTERALIGN = 0x0004;
constexpr UINT TPM_RIGHTALIGN = 0x0008;
constexpr UINT TPM_TOPALIGN = 0x0000;
constexpr UINT TPM_VCENTERALIGN = 0x0010;
constexpr UINT TPM_BOTTOMALIGN = 0x0020;
constexpr UINT TPM_NONOTIFY = 0x0080;
constexpr UINT TPM_RETURNCMD = 0x0100;

struct MENUITEMINFO {
    UINT cbSize = sizeof(MENUITEMINFO);
    UINT fMask = 0;
    UINT fType = 0;
    UINT fState = 0;
    UINT wID = 0;
    HMENU hSubMenu = nullptr;
    HBITMAP hbmpChecked = nullptr;
    HBITMAP hbmpUnchecked = nullptr;
    ULONG_PTR dwItemData = 0;
    // Setting: the text (0-terminated). Getting: a buffer of cch bytes, or null to learn the
    // length; cch comes back as the text's length.
    char* dwTypeData = nullptr;
    UINT cch = 0;
    HBITMAP hbmpItem = nullptr;
};

struct MENUINFO {
    DWORD cbSize = sizeof(MENUINFO);
    DWORD fMask = 0;
    DWORD dwStyle = 0;
    UINT cyMax = 0;
    HBRUSH hbrBack = nullptr;
    DWORD dwContextHelpID = 0;
    ULONG_PTR dwMenuData = 0;
};

namespace platform::user {

// A menu bar, or a pop-up (which the menu bar's items open, or trackPopupMenu shows).
HMENU createMenu();
HMENU createPopupMenu();
// With its sub-menus. False for a handle that is not a menu.
bool destroyMenu(HMENU menu);
bool isMenu(HMENU menu);

// A menu template from a resource library (a menu bar with its pop-ups); null when the library
// does not hold it or it does not decode.
HMENU loadMenu(const Library& library, const resources::ResourceId& id);
// The same from items already read.
HMENU loadMenuIndirect(std::span<const resources::MenuItem> items);

// `idOrSubMenu` is the command identifier, or the sub-menu with MF_POPUP (the item then owns
// it). `text` is the item's text, "&" before the mnemonic and "\t" before a shortcut text; it
// is kept for owner-drawn items too. False for a dead menu or a missing item.
bool appendMenu(HMENU menu, UINT flags, UINT_PTR idOrSubMenu, std::string_view text = {});
// Before the item named by `item` (MF_BYPOSITION or MF_BYCOMMAND); a position past the end
// appends.
bool insertMenu(HMENU menu, UINT item, UINT flags, UINT_PTR idOrSubMenu,
                std::string_view text = {});
bool insertMenuItem(HMENU menu, UINT item, bool byPosition, const MENUITEMINFO& info);
// Replaces the item's type, state, identifier or sub-menu and text; a sub-menu it opened is
// destroyed unless it stays.
bool modifyMenu(HMENU menu, UINT item, UINT flags, UINT_PTR idOrSubMenu,
                std::string_view text = {});
// Takes the item out; its sub-menu stays alive (the caller owns it now).
bool removeMenu(HMENU menu, UINT item, UINT flags);
// Takes the item out and destroys its sub-menu.
bool deleteMenu(HMENU menu, UINT item, UINT flags);

// -1 for a dead menu.
int getMenuItemCount(HMENU menu);
// The command identifier at the position; -1 (as UINT) for a sub-menu item or no item.
UINT getMenuItemId(HMENU menu, int position);
// The sub-menu at the position; null when that item opens none.
HMENU getSubMenu(HMENU menu, int position);
// Copies at most size - 1 bytes of the text and a 0; returns the bytes copied (the text's
// length when buffer is null), 0 for a missing item.
int getMenuString(HMENU menu, UINT item, char* buffer, int size, UINT flags);
// The whole text; empty for a missing item.
std::string menuString(HMENU menu, UINT item, UINT flags);
// MF_* state and type bits (for a sub-menu item its item count in bits 8-15); -1 (as UINT)
// for a missing item.
UINT getMenuState(HMENU menu, UINT item, UINT flags);

// MF_ENABLED, MF_GRAYED or MF_DISABLED; returns the previous MF_GRAYED | MF_DISABLED bits, -1
// for a missing item.
int enableMenuItem(HMENU menu, UINT item, UINT flags);
// MF_CHECKED or MF_UNCHECKED; returns the previous MF_CHECKED bit, -1 for a missing item.
DWORD checkMenuItem(HMENU menu, UINT item, UINT flags);
// Shows the item selected or not (MF_HILITE, MF_UNHILITE) in the window's menu bar.
bool hiliteMenuItem(HWND hwnd, HMENU menu, UINT item, UINT flags);

// Only what fMask names changes or is read. False for a dead menu or a missing item.
bool setMenuItemInfo(HMENU menu, UINT item, bool byPosition, const MENUITEMINFO& info);
bool getMenuItemInfo(HMENU menu, UINT item, bool byPosition, MENUITEMINFO& info);
// MIM_BACKGROUND: the brush that fills the menu (the caller keeps owning it), MIM_STYLE,
// MIM_MENUDATA, MIM_MAXHEIGHT, MIM_HELPID; MIM_APPLYTOSUBMENUS sets every sub-menu too.
bool setMenuInfo(HMENU menu, const MENUINFO& info);
bool getMenuInfo(HMENU menu, MENUINFO& info);
// setMenuInfo with MIM_BACKGROUND; null brings back the system's menu colour.
bool setMenuBackground(HMENU menu, HBRUSH brush);

// Draws the window's menu bar again (after its items changed).
bool drawMenuBar(HWND hwnd);
// The menu bar of a top-level window with a menu, in screen coordinates.
bool getMenuBarRect(HWND hwnd, RECT* rect);
// An item's rectangle in screen coordinates, as last laid out: in the window's menu bar, or
// (hwnd 0) in the pop-up that shows the menu now.
bool getMenuItemRect(HWND hwnd, HMENU menu, UINT position, RECT* rect);

// Shows the pop-up at the screen point (aligned by TPM_*) and tracks it until it closes.
// Returns the chosen command with TPM_RETURNCMD (0 when none), otherwise nonzero on success;
// 0 when the menu or the owner is not valid or a menu is being tracked already.
BOOL trackPopupMenu(HMENU menu, UINT flags, int x, int y, HWND owner,
                    const RECT* ignored = nullptr);
// Dismisses the menu that the calling thread tracks.
bool endMenu();

}  // namespace platform::user
