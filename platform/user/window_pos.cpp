/*
 * Moves, sizes, re-orders, shows and hides windows, and converts points between client, screen and
 * other windows' coordinates. setWindowPos works in stages: under the store lock it fills a
 * WINDOWPOS, sends WM_WINDOWPOSCHANGING without the lock so that the procedure may edit it, then
 * relocks and applies it through apply, which returns a Change. Unlocked again, it tells the
 * display, moves activation and focus, and sends WM_WINDOWPOSCHANGED. showWindow marks the
 * minimised or maximised state in the style and sends WM_SHOWWINDOW before calling setWindowPos;
 * moveWindow only builds flags for it. placeInZOrder keeps the top-level list split into a
 * top-most band followed by a normal band.
 */
#include "platform/user/window_pos.h"

#include <algorithm>

#include "platform/display/display.h"
#include "platform/user/focus.h"
#include "platform/user/internal.h"
#include "platform/user/messaging.h"
#include "platform/user/window.h"

namespace platform::user {

using namespace detail;

namespace {

// Flags of the system's own: the client area kept its size or place.
constexpr UINT kNoClientSize = 0x0800;
// setWindowPos strips both flags from the caller's flags and apply sets them, so the WINDOWPOS in
// WM_WINDOWPOSCHANGED says what happened to the client area.
constexpr UINT kNoClientMove = 0x1000;

SIZE sizeOf(const RECT& rect) { return {gdi::rectWidth(rect), gdi::rectHeight(rect)}; }

// A new raster for a resized top-level window, keeping what was drawn.
void resizeRaster(Window& window) {
    SIZE size = sizeOf(window.rect);
    // Negative extents are clamped to 0. The old pixels are copied at the origin with SOURCE,
    // which replaces rather than blends them; shrinking crops on the right and bottom.
    Raster next(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, std::max<LONG>(0, size.cx),
                                           std::max<LONG>(0, size.cy)));
    if (window.raster) {
        cairo_t* cairo = cairo_create(next.get());
        cairo_set_operator(cairo, CAIRO_OPERATOR_SOURCE);
        cairo_set_source_surface(cairo, window.raster.get(), 0, 0);
        cairo_paint(cairo);
        cairo_destroy(cairo);
    }
    window.raster = std::move(next);
}

// Carried out of the locked section so that setWindowPos can notify the display, activate and move
// focus without holding the store lock.
struct Change {
    RECT oldRect{};
    bool wasVisible = false;
    bool nowVisible = false;
    bool topLevel = false;
    bool sized = false;
    bool moved = false;
    HWND parent = nullptr;
};

// What the parent must repaint where a child was.
void uncover(Window& child, const RECT& oldRect) {
    Window* parent = lookup(child.parent);
    if (parent == nullptr) return;
    invalidateArea(*parent, oldRect, true);
}

Change apply(Window& window, WINDOWPOS& pos) {
    Change change;
    change.oldRect = window.rect;
    change.wasVisible = isVisible(window);
    change.topLevel = !window.isChild();
    // The client rectangle before the change, in window coordinates; compared with newClient to
    // set the client flags.
    const RECT oldClient = clientInWindow(window);
    const DWORD oldStyle = window.style;

    RECT rect = window.rect;
    // A move keeps the old size and a resize keeps the new top-left, so the two flags apply
    // independently. Example: rect (10,10)-(110,60) with x=20, y=30 and SWP_NOSIZE becomes
    // (20,30)-(120,80).
    if (!(pos.flags & SWP_NOMOVE))
        rect = gdi::rectAt({pos.x, pos.y}, gdi::rectWidth(rect), gdi::rectHeight(rect));
    if (!(pos.flags & SWP_NOSIZE))
        rect = gdi::rectAt({rect.left, rect.top}, std::max(0, pos.cx), std::max(0, pos.cy));
    window.rect = rect;
    if (pos.flags & SWP_SHOWWINDOW) window.style |= WS_VISIBLE;
    if (pos.flags & SWP_HIDEWINDOW) window.style &= ~WS_VISIBLE;
    if (!(pos.flags & SWP_NOZORDER)) placeInZOrder(window, pos.hwndInsertAfter);

    const RECT newClient = clientInWindow(window);
    change.sized = sizeOf(oldClient) != sizeOf(newClient);
    // Compares client origins (window origin plus client offset). Example: a window moved from
    // (0,0) to (5,0) with a client offset of (4,24) both times gives (4,24) and (9,24), so moved
    // is true and sized false.
    change.moved = gdi::offsetPoint({change.oldRect.left, change.oldRect.top}, oldClient.left,
                                    oldClient.top) !=
                   gdi::offsetPoint({rect.left, rect.top}, newClient.left, newClient.top);
    const bool windowSized = sizeOf(change.oldRect) != sizeOf(rect);
    // Only top-level windows get a new raster, and only when the outer size changes.
    if (change.topLevel && windowSized) resizeRaster(window);
    change.nowVisible = isVisible(window);

    // A change of z-order alone invalidates nothing here; only a new rectangle, SWP_FRAMECHANGED
    // or a flip of WS_VISIBLE counts.
    const bool geometry = rect != change.oldRect || (pos.flags & SWP_FRAMECHANGED) ||
                          ((oldStyle ^ window.style) & WS_VISIBLE);
    if (!(pos.flags & SWP_NOREDRAW) && geometry) {
        // A child that was visible hands its old area to the parent to repaint; top-level windows
        // skip this step.
        if (window.isChild() && change.wasVisible) uncover(window, change.oldRect);
        if (change.nowVisible) {
            // A top-level window that stayed visible and was only moved keeps its raster as drawn.
            // A child is always invalidated whole, because its pixels lie at a new place in its
            // root's raster.
            const bool whole = !change.topLevel || !change.wasVisible || windowSized ||
                               (pos.flags & SWP_FRAMECHANGED);
            if (whole) invalidateTree(window);
        }
    }
    // Writes the applied geometry back, sizes clamped to 0 included, so that WM_WINDOWPOSCHANGED
    // reports it.
    pos.x = rect.left;
    pos.y = rect.top;
    pos.cx = gdi::rectWidth(rect);
    pos.cy = gdi::rectHeight(rect);
    if (!change.sized) pos.flags |= kNoClientSize;
    if (!change.moved) pos.flags |= kNoClientMove;
    // Recorded under the lock so that the focus can move there once the window is hidden.
    change.parent = window.parent;
    return change;
}

void tellDisplay(HWND hwnd, const Change& change) {
    // The rectangle is read again under a fresh lock, because the window may have been moved or
    // destroyed since apply's lock was released.
    if (!change.topLevel) return;
    RECT rect{};
    {
        auto lock = lockStore();
        Window* window = lookup(hwnd);
        if (window == nullptr) return;
        rect = window->rect;
    }
    auto display = display::current();
    if (rect != change.oldRect) display->windowPlaced(hwnd, rect);
    if (change.wasVisible != change.nowVisible) display->windowShown(hwnd, change.nowVisible);
}

}  // namespace

bool setWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int width, int height, UINT flags) {
    // Strips the reserved client flags from the request so that only apply sets them.
    WINDOWPOS pos{hwnd, insertAfter, x, y, width, height, flags & ~(kNoClientSize | kNoClientMove)};
    {
        auto lock = lockStore();
        Window* window = lookup(hwnd);
        if (window == nullptr || hwnd == store().desktop) return false;
        // Ignored fields get the current values so that WM_WINDOWPOSCHANGING sees the effective
        // request rather than zeros.
        if (flags & SWP_NOMOVE) {
            pos.x = window->rect.left;
            pos.y = window->rect.top;
        }
        if (flags & SWP_NOSIZE) {
            pos.cx = gdi::rectWidth(window->rect);
            pos.cy = gdi::rectHeight(window->rect);
        }
    }
    // Sent without the store lock, since the procedure may call window functions; it may rewrite
    // any field of pos, the flags included.
    if (!(flags & SWP_NOSENDCHANGING)) {
        sendMessage(hwnd, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&pos));
    }
    Change change;
    {
        auto lock = lockStore();
        Window* window = lookup(hwnd);
        // The procedure may have destroyed the window while handling WM_WINDOWPOSCHANGING.
        if (window == nullptr) return false;
        change = apply(*window, pos);
    }
    tellDisplay(hwnd, change);
    // Tests pos.flags, so a procedure that added or removed SWP_NOACTIVATE while handling
    // WM_WINDOWPOSCHANGING decides.
    if (change.topLevel && change.nowVisible && !(pos.flags & SWP_NOACTIVATE)) {
        activate(hwnd, WA_ACTIVE);
    }
    // A hidden window that held the focus, itself or through a descendant, passes it to its
    // recorded parent; a hidden foreground window makes way for another.
    if (change.wasVisible && !change.nowVisible) {
        HWND focus = getFocus();
        if (focus == hwnd || isChild(hwnd, focus)) setFocus(change.parent);
        if (change.topLevel && getForegroundWindow() == hwnd) activateNext(hwnd);
    }
    sendMessage(hwnd, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&pos));
    return true;
}

bool moveWindow(HWND hwnd, int x, int y, int width, int height, bool repaint) {
    // Never changes z-order or activation; with repaint false the geometry still changes, only
    // invalidation is skipped.
    UINT flags = SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW);
    return setWindowPos(hwnd, nullptr, x, y, width, height, flags);
}

bool showWindow(HWND hwnd, int command) {
    bool wasVisible = false;
    bool child = false;
    {
        auto lock = lockStore();
        Window* window = lookup(hwnd);
        if (window == nullptr || hwnd == store().desktop) return false;
        // The window's own WS_VISIBLE flag, not isVisible, so a shown child of a hidden parent
        // counts as visible.
        wasVisible = (window->style & WS_VISIBLE) != 0;
        child = window->isChild();
        DWORD& style = window->style;
        // SW_MINIMIZE and SW_SHOWMINNOACTIVE mark the style minimised here, yet below they show
        // the window without activating it.
        switch (command) {
            case SW_SHOWMINIMIZED:
            case SW_MINIMIZE:
            case SW_SHOWMINNOACTIVE:
                style = (style | WS_MINIMIZE) & ~WS_MAXIMIZE;
                break;
            case SW_SHOWMAXIMIZED:
                style = (style | WS_MAXIMIZE) & ~WS_MINIMIZE;
                break;
            case SW_SHOWNORMAL:
            case SW_RESTORE:
            case SW_SHOWDEFAULT:
                style &= ~(WS_MINIMIZE | WS_MAXIMIZE);
                break;
            default:
                break;
        }
    }
    UINT flags = SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER;
    bool show = true;
    switch (command) {
        case SW_HIDE:
            // Hiding a window already hidden sends neither WM_SHOWWINDOW nor a position change,
            // and returns false.
            if (!wasVisible) return false;
            show = false;
            flags |= SWP_HIDEWINDOW | SWP_NOACTIVATE;
            break;
        case SW_SHOWNA:
        case SW_SHOWNOACTIVATE:
        case SW_SHOWMINNOACTIVE:
        case SW_MINIMIZE:
            flags |= SWP_SHOWWINDOW | SWP_NOACTIVATE;
            break;
        case SW_SHOW:
        case SW_SHOWNORMAL:
        case SW_SHOWMINIMIZED:
        case SW_SHOWMAXIMIZED:
        case SW_RESTORE:
        case SW_SHOWDEFAULT:
            flags |= SWP_SHOWWINDOW;
            break;
        default:
            // Commands not listed here were not listed in the style switch either, so they change
            // nothing and only report the old state.
            return wasVisible;
    }
    // Children are never activated, whatever the command.
    if (child) flags |= SWP_NOACTIVATE;
    // Sent only when the window's own flag is about to change, before setWindowPos applies it.
    if (show != wasVisible) sendMessage(hwnd, WM_SHOWWINDOW, show ? 1 : 0, 0);
    setWindowPos(hwnd, nullptr, 0, 0, 0, 0, flags);
    return wasVisible;
}

bool isIconic(HWND hwnd) {
    auto lock = lockStore();
    Window* window = lookup(hwnd);
    return window != nullptr && (window->style & WS_MINIMIZE);
}

bool getWindowRect(HWND hwnd, RECT* rect) {
    auto lock = lockStore();
    Window* window = lookup(hwnd);
    if (window == nullptr || rect == nullptr) return false;
    SIZE size = sizeOf(window->rect);
    *rect = gdi::rectAt(screenOrigin(*window), size.cx, size.cy);
    return true;
}

bool getClientRect(HWND hwnd, RECT* rect) {
    auto lock = lockStore();
    Window* window = lookup(hwnd);
    if (window == nullptr || rect == nullptr) return false;
    SIZE size = sizeOf(clientInWindow(*window));
    *rect = {0, 0, size.cx, size.cy};
    return true;
}

bool clientToScreen(HWND hwnd, POINT* point) {
    auto lock = lockStore();
    Window* window = lookup(hwnd);
    if (window == nullptr || point == nullptr) return false;
    POINT origin = clientScreenOrigin(*window);
    *point = gdi::offsetPoint(*point, origin.x, origin.y);
    return true;
}

bool screenToClient(HWND hwnd, POINT* point) {
    auto lock = lockStore();
    Window* window = lookup(hwnd);
    if (window == nullptr || point == nullptr) return false;
    POINT origin = clientScreenOrigin(*window);
    point->x = gdi::subtractCoordinates(point->x, origin.x);
    point->y = gdi::subtractCoordinates(point->y, origin.y);
    return true;
}

bool mapWindowPoints(HWND from, HWND to, POINT* points, int count) {
    // A null window stands for the screen, so its origin stays (0,0). An unknown handle fails
    // before any point is changed.
    if (points == nullptr || count < 0) return false;
    auto lock = lockStore();
    POINT fromOrigin{};
    POINT toOrigin{};
    if (from != nullptr) {
        Window* window = lookup(from);
        if (window == nullptr) return false;
        fromOrigin = clientScreenOrigin(*window);
    }
    if (to != nullptr) {
        Window* window = lookup(to);
        if (window == nullptr) return false;
        toOrigin = clientScreenOrigin(*window);
    }
    for (int i = 0; i < count; ++i) {
        // Each point goes from source client to screen to target client: p + fromOrigin -
        // toOrigin.
        points[i].x =
            gdi::subtractCoordinates(gdi::addCoordinates(points[i].x, fromOrigin.x), toOrigin.x);
        points[i].y =
            gdi::subtractCoordinates(gdi::addCoordinates(points[i].y, fromOrigin.y), toOrigin.y);
    }
    return true;
}

namespace detail {

// Called under the store lock. Erasing first means repeated calls keep one entry; insertAfter
// equal to the window itself is then not found.
void placeInZOrder(Window& window, HWND insertAfter) {
    std::vector<HWND>* siblings = &store().topLevels;
    if (window.isChild()) {
        Window* parent = lookup(window.parent);
        if (parent == nullptr) return;
        siblings = &parent->children;
    }
    std::erase(*siblings, window.handle);
    if (window.isChild()) {
        auto position = siblings->begin();
        // Children: the front of the list is the top. HWND_TOP and the top-most markers insert at
        // the front, HWND_BOTTOM at the end, and a sibling handle directly after that sibling; an
        // unknown handle falls back to the front.
        if (insertAfter == HWND_BOTTOM) {
            position = siblings->end();
        } else if (insertAfter != HWND_TOP && insertAfter != HWND_TOPMOST &&
                   insertAfter != HWND_NOTOPMOST) {
            auto it = std::find(siblings->begin(), siblings->end(), insertAfter);
            if (it != siblings->end()) position = it + 1;
        }
        siblings->insert(position, window.handle);
        return;
    }
    // The marker sets or clears WS_EX_TOPMOST before the band is chosen, so HWND_BOTTOM moves a
    // top-most window into the normal band.
    if (insertAfter == HWND_TOPMOST) window.exStyle |= WS_EX_TOPMOST;
    if (insertAfter == HWND_NOTOPMOST || insertAfter == HWND_BOTTOM) {
        window.exStyle &= ~WS_EX_TOPMOST;
    }
    auto firstNormal = std::find_if(siblings->begin(), siblings->end(), [](HWND hwnd) {
        Window* other = lookup(hwnd);
        return other == nullptr || !(other->exStyle & WS_EX_TOPMOST);
    });
    const bool topMost = (window.exStyle & WS_EX_TOPMOST) != 0;
    // The band of the window: [begin, firstNormal) or [firstNormal, end).
    auto bandBegin = topMost ? siblings->begin() : firstNormal;
    auto bandEnd = topMost ? firstNormal : siblings->end();
    auto position = bandBegin;
    if (insertAfter == HWND_BOTTOM) {
        position = bandEnd;
    } else if (insertAfter != HWND_TOP && insertAfter != HWND_TOPMOST &&
               insertAfter != HWND_NOTOPMOST) {
        auto it = std::find(siblings->begin(), siblings->end(), insertAfter);
        // A sibling in the other band is clamped to this band's edge. Example: list [T1, N1, N2],
        // with firstNormal at index 1; placing top-most W after N2 gives index 3, clamped to 1, so
        // W becomes the lowest top-most window.
        if (it != siblings->end()) position = std::clamp(it + 1, bandBegin, bandEnd);
    }
    siblings->insert(position, window.handle);
}

}  // namespace detail
}  // namespace platform::user
