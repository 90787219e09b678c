// The menu bar in a top-level window's frame: where it lies, drawing it, and the operations
// that name it.
#include <algorithm>

#include "platform/gdi/shapes.h"
#include "platform/user/controls/menu.h"
#include "platform/user/controls/menu_drawing.h"
#include "platform/user/controls/menu_frame.h"
#include "platform/user/controls/menu_table.h"
#include "platform/user/internal.h"
#include "platform/user/metrics.h"
#include "platform/user/owner_draw.h"
#include "platform/user/paint.h"
#include "platform/user/styles.h"
#include "platform/user/system_colors.h"
#include "platform/user/window.h"
#include "platform/user/window_pos.h"

namespace platform::user {
namespace detail {

// Window-relative rectangle kMenuBar high, ending where the top inset stops, less any client or
// static edge: a top inset of 50 with a client edge of 2 puts the bottom at 48. Child windows,
// windows without a menu, the desktop and bars with no area give an empty rectangle.
RECT menuBarArea(const Window& window) {
    if (window.isChild() || window.idOrMenu == 0 || window.handle == store().desktop) return {};
    const RECT insets = nonClientInsets(window);
    int edges = 0;
    if (window.exStyle & WS_EX_CLIENTEDGE) edges += metrics::kClientEdge;
    if (window.exStyle & WS_EX_STATICEDGE) edges += metrics::kStaticEdge;
    const LONG width = gdi::rectWidth(window.rect);
    const LONG bottom = insets.top - edges;
    RECT bar{insets.left - edges, bottom - metrics::kMenuBar,
             gdi::subtractCoordinates(width, insets.right - edges), bottom};
    return gdi::isRectEmpty(bar) ? RECT{} : bar;
}

bool onMenuBar(const Window& window, POINT screen) {
    const RECT bar = menuBarArea(window);
    if (gdi::isRectEmpty(bar)) return false;
    const POINT origin = screenOrigin(window);
    // The window-relative bar is moved by the window's screen origin, so callers pass the cursor
    // point unchanged.
    return gdi::ptInRect(gdi::offsetRect(bar, origin.x, origin.y), screen);
}

// Without a live menu only the menu colour is painted; otherwise the layout runs first so that
// drawMenuItem finds stored rectangles, then the background, then each item.
void paintMenuBar(HWND hwnd, HDC windowDC, const RECT& bar) {
    HMENU menu = getMenu(hwnd);
    if (!isMenu(menu)) {
        gdi::fillRect(windowDC, bar, sysColorBrush(COLOR_MENU));
        return;
    }
    layoutBar(menu, hwnd, bar);
    fillMenuBackground(menu, windowDC, bar);
    const int count = getMenuItemCount(menu);
    for (int i = 0; i < count; ++i) drawMenuItem(menu, i, hwnd, windowDC, true, ODA_DRAWENTIRE);
}

}  // namespace detail

using namespace detail;

namespace {

RECT barOf(HWND hwnd) {
    auto lock = lockStore();
    Window* window = lookup(hwnd);
    // An unknown handle gives an empty rectangle, which callers treat as having no menu bar.
    return window == nullptr ? RECT{} : menuBarArea(*window);
}

}  // namespace

bool getMenuBarRect(HWND hwnd, RECT* rect) {
    if (rect == nullptr) return false;
    const RECT bar = barOf(hwnd);
    RECT windowRect{};
    if (gdi::isRectEmpty(bar) || !getWindowRect(hwnd, &windowRect)) return false;
    *rect = gdi::offsetRect(bar, windowRect.left, windowRect.top);
    return true;
}

bool drawMenuBar(HWND hwnd) {
    const RECT bar = barOf(hwnd);
    // A hidden window that has a bar reports success without drawing; only a window without a bar
    // returns false.
    if (gdi::isRectEmpty(bar) || !isWindowVisible(hwnd)) return !gdi::isRectEmpty(bar);
    HDC dc = getWindowDC(hwnd);
    if (dc == nullptr) return false;
    paintMenuBar(hwnd, dc, bar);
    releaseDC(hwnd, dc);
    return true;
}

bool hiliteMenuItem(HWND hwnd, HMENU menu, UINT item, UINT flags) {
    auto found = findItem(menu, item, flags & MF_BYPOSITION);
    // findItem may find a command inside a sub-menu; only items directly in `menu` are accepted.
    if (!found || found->menu != menu) return false;
    setItemSelected(menu, found->position, (flags & MF_HILITE) != 0);
    // The bar is redrawn only when `menu` is this window's current menu.
    if (getMenu(hwnd) == menu) drawMenuBar(hwnd);
    return true;
}

}  // namespace platform::user
