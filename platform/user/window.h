#pragma once
// Windows: creation and destruction, procedures and subclassing, the tree of parents,
// owners and children, text, identifiers, styles and the window longs.
//
// Creation sends WM_NCCREATE (whose default handling takes the text), WM_CREATE (-1 refuses:
// the window is destroyed and createWindow returns 0), then WM_SIZE and WM_MOVE; a child's
// parent gets WM_PARENTNOTIFY; WS_VISIBLE shows the window last (a top-level one is
// activated). New top-level windows go on top of their band (top-most or not), new children
// below their siblings, so that the first child created is the first in the z-order.
//
// Destruction hides the window, destroys the windows it owns, sends WM_DESTROY to the window
// and then to its children (parents first), then WM_NCDESTROY children first, and removes
// them; a top-level window's menu is destroyed with it. Only the thread that created a window
// destroys it.

#include <string>
#include <string_view>

#include "platform/user/messages.h"
#include "platform/user/styles.h"
#include "platform/user/types.h"

namespace platform::user {

// `parent`: a child's parent, or a top-level window's owner (0 or the desktop for none).
// `menuOrId`: a child's identifier, or a top-level window's menu. 0 when the class is unknown,
// a child has no valid parent, or the window refuses creation.
HWND createWindow(DWORD exStyle, std::string_view className, std::string_view text, DWORD style,
                  int x, int y, int width, int height, HWND parent, HMENU menuOrId,
                  HINSTANCE instance = nullptr, void* createParam = nullptr);
inline HMENU childId(uintptr_t id) { return reinterpret_cast<HMENU>(id); }
bool destroyWindow(HWND hwnd);

bool isWindow(HWND hwnd);
// Whether `window` is a descendant of `parent`.
bool isChild(HWND parent, HWND window);
// A child's parent, a top-level window's owner; 0 otherwise.
HWND getParent(HWND hwnd);
// GA_PARENT (the desktop for top-level windows), GA_ROOT, GA_ROOTOWNER.
HWND getAncestor(HWND hwnd, UINT which);
// GW_CHILD, GW_HWNDFIRST/LAST/NEXT/PREV (among siblings, by z-order), GW_OWNER.
HWND getWindow(HWND hwnd, UINT which);
// The child with that identifier; 0 when none.
HWND getDlgItem(HWND parent, int id);
int getDlgCtrlID(HWND hwnd);
DWORD windowThreadId(HWND hwnd);
std::string className(HWND hwnd);

// GWL_STYLE, GWL_EXSTYLE, GWL_ID, GWLP_USERDATA, GWLP_WNDPROC, GWLP_HINSTANCE,
// GWLP_HWNDPARENT, or a byte offset into the class's window bytes. The setter returns the
// previous value (0 for a bad index or window). A style change sends WM_STYLECHANGING and
// WM_STYLECHANGED.
LONG_PTR getWindowLong(HWND hwnd, int index);
LONG_PTR setWindowLong(HWND hwnd, int index, LONG_PTR value);

// Subclassing: installs a procedure and returns the previous one, which the new one passes
// unhandled messages to through callWindowProc.
WNDPROC setWindowProc(HWND hwnd, WNDPROC proc);
LRESULT callWindowProc(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT defWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// Texts go through WM_SETTEXT and WM_GETTEXT, so that a procedure may answer for itself.
bool setWindowText(HWND hwnd, std::string_view text);
std::string windowText(HWND hwnd);
// Copies at most size - 1 bytes and a terminating 0; returns the bytes copied.
int getWindowText(HWND hwnd, char* buffer, int size);
int getWindowTextLength(HWND hwnd);

// Returns whether the window was disabled before. Sends WM_ENABLE on a change; a disabled
// window loses the focus.
bool enableWindow(HWND hwnd, bool enable);
bool isWindowEnabled(HWND hwnd);
// Shown, with every ancestor shown.
bool isWindowVisible(HWND hwnd);

// The menu of a top-level window (kept for the menu bar; it adds the menu bar's height to the
// frame).
HMENU getMenu(HWND hwnd);
bool setMenu(HWND hwnd, HMENU menu);

}  // namespace platform::user
