/*
 * Holds the process-wide window store and computes geometry from it: frame insets from styles,
 * client rectangles, screen and raster origins, clipping by ancestors, and visibility. lookup and
 * the geometry helpers take no lock; find and dropThreadWindows take the store lock themselves. A
 * child's rect lies in its parent's client coordinates, so origins come from walking up the parent
 * chain. dropThreadWindows tears down all windows of a thread, unlinking them and clearing
 * references through forgetWindow.
 */
#include "platform/user/window_store.h"

#include "platform/display/display.h"
#include "platform/user/metrics.h"
#include "platform/user/styles.h"

namespace platform::user {

// Left, right and bottom get the same border width; the top adds the caption and the menu bar. A
// thick frame wins over a dialog frame, which wins over a plain border; the edge styles add on.
// Example: WS_THICKFRAME with WS_CAPTION and a menu gives top = kSizingFrame + kCaption +
// kMenuBar.
RECT frameInsets(DWORD style, DWORD exStyle, bool hasMenu) {
    int frame = 0;
    if (style & WS_THICKFRAME) {
        frame = metrics::kSizingFrame;
    } else if ((style & WS_DLGFRAME) || (exStyle & WS_EX_DLGMODALFRAME)) {
        frame = metrics::kFixedFrame;
    } else if (style & WS_BORDER) {
        frame = metrics::kBorder;
    }
    if (exStyle & WS_EX_CLIENTEDGE) frame += metrics::kClientEdge;
    if (exStyle & WS_EX_STATICEDGE) frame += metrics::kStaticEdge;
    int top = frame;
    // Tested as the whole mask, so a style with only part of its bits has no caption.
    if ((style & WS_CAPTION) == WS_CAPTION) top += metrics::kCaption;
    if (hasMenu) top += metrics::kMenuBar;
    return {frame, top, frame, frame};
}

// Grows a client rectangle outward into a window rectangle. Example: (0,0)-(200,100) with
// WS_BORDER alone becomes (-kBorder,-kBorder)-(200+kBorder,100+kBorder).
void adjustWindowRect(RECT& rect, DWORD style, bool hasMenu, DWORD exStyle) {
    RECT insets = frameInsets(style, exStyle, hasMenu);
    rect.left -= insets.left;
    rect.top -= insets.top;
    rect.right += insets.right;
    rect.bottom += insets.bottom;
}

}  // namespace platform::user

namespace platform::user::detail {
namespace {

constexpr uintptr_t kDesktopHandle = 0x10010;
constexpr uintptr_t kFirstHandle = 0x10020;

// The desktop is put in the map at creation, so that lookup finds it before any other window
// exists.
Store* makeStore() {
    auto* created = new Store;
    auto desktop = std::make_shared<Window>();
    desktop->handle = reinterpret_cast<HWND>(kDesktopHandle);
    desktop->style = WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN;
    desktop->rect = created->desktopRect;
    desktop->text = "";
    created->desktop = desktop->handle;
    created->windows.emplace(desktop->handle, std::move(desktop));
    created->nextHandle = kFirstHandle;
    return created;
}

}  // namespace

// Never destroyed: threads may still leave while static objects go away.
Store& store() {
    static Store* instance = makeStore();
    return *instance;
}

StoreLock lockStore() { return StoreLock(store().mutex); }

// Takes no lock; the caller should hold lockStore's lock while it uses the pointer.
Window* lookup(HWND hwnd) {
    auto& windows = store().windows;
    auto it = windows.find(hwnd);
    return it == windows.end() ? nullptr : it->second.get();
}

// Locks by itself and returns shared ownership, so the Window survives its removal from the map
// while the caller keeps it.
std::shared_ptr<Window> find(HWND hwnd) {
    auto lock = lockStore();
    auto& windows = store().windows;
    auto it = windows.find(hwnd);
    return it == windows.end() ? nullptr : it->second;
}

RECT nonClientInsets(const Window& window) {
    if (window.handle == store().desktop) return {};
    // idOrMenu counts as a menu only for a top-level window; on a child it is the identifier.
    const bool hasMenu = !window.isChild() && window.idOrMenu != 0;
    return frameInsets(window.style, window.exStyle, hasMenu);
}

RECT clientInWindow(const Window& window) {
    RECT insets = nonClientInsets(window);
    const LONG width = gdi::rectWidth(window.rect);
    const LONG height = gdi::rectHeight(window.rect);
    RECT client{insets.left, insets.top, gdi::subtractCoordinates(width, insets.right),
                gdi::subtractCoordinates(height, insets.bottom)};
    // Example: a 10x10 window with insets of 8 on every side gives the empty client (8,8)-(8,8)
    // rather than a negative size.
    if (client.right < client.left) client.right = client.left;
    if (client.bottom < client.top) client.bottom = client.top;
    return client;
}

POINT screenOrigin(const Window& window) {
    // A child whose parent is gone is placed as if it were top-level.
    if (!window.isChild()) return {window.rect.left, window.rect.top};
    const Window* parent = lookup(window.parent);
    if (parent == nullptr) return {window.rect.left, window.rect.top};
    return gdi::offsetPoint(clientScreenOrigin(*parent), window.rect.left, window.rect.top);
}

POINT clientScreenOrigin(const Window& window) {
    RECT client = clientInWindow(window);
    return gdi::offsetPoint(screenOrigin(window), client.left, client.top);
}

Window& rootOf(Window& window) {
    Window* current = &window;
    while (current->isChild()) {
        Window* parent = lookup(current->parent);
        if (parent == nullptr) break;
        current = parent;
    }
    return *current;
}

// Example: the root's client area at (4,24), a child at (10,10) with its client at (1,1), and a
// grandchild at (5,5) give the grandchild (4+10+1+5, 24+10+1+5) = (20,40).
POINT rasterOrigin(const Window& window) {
    if (!window.isChild()) return {0, 0};
    const Window* parent = lookup(window.parent);
    if (parent == nullptr) return {0, 0};
    RECT parentClient = clientInWindow(*parent);
    return gdi::offsetPoint(
        gdi::offsetPoint(rasterOrigin(*parent), parentClient.left, parentClient.top),
        window.rect.left, window.rect.top);
}

namespace {

// The part of the raster that the window's parents let it reach.
RECT ancestorsClip(const Window& window) {
    // Starts wide and is narrowed by each ancestor's client area in raster coordinates; a
    // top-level window gets it back unchanged.
    RECT clip{-0x8000000, -0x8000000, 0x8000000, 0x8000000};
    const Window* current = &window;
    while (current->isChild()) {
        const Window* parent = lookup(current->parent);
        if (parent == nullptr) break;
        POINT origin = rasterOrigin(*parent);
        RECT parentClient = gdi::offsetRect(clientInWindow(*parent), origin.x, origin.y);
        clip = gdi::intersectRect(clip, parentClient);
        current = parent;
    }
    return clip;
}

}  // namespace

// Sibling windows are not subtracted; only the ancestors' client areas cut.
RECT visibleClientInRaster(const Window& window) {
    POINT origin = rasterOrigin(window);
    RECT client = gdi::offsetRect(clientInWindow(window), origin.x, origin.y);
    return gdi::intersectRect(client, ancestorsClip(window));
}

RECT visibleWindowInRaster(const Window& window) {
    POINT origin = rasterOrigin(window);
    RECT whole = gdi::rectAt(origin, gdi::rectWidth(window.rect), gdi::rectHeight(window.rect));
    return gdi::intersectRect(whole, ancestorsClip(window));
}

bool isVisible(const Window& window) {
    const Window* current = &window;
    while (current != nullptr) {
        // Any hidden ancestor hides the window, and a child whose parent is gone is invisible too,
        // since the loop then ends on null.
        if (!(current->style & WS_VISIBLE)) return false;
        if (!current->isChild()) return true;
        current = lookup(current->parent);
    }
    return false;
}

// Follows parents only, never owners, so a top-level window is no descendant of its owner.
bool isDescendant(const Window& window, HWND ancestor) {
    const Window* current = &window;
    while (current != nullptr && current->isChild()) {
        if (current->parent == ancestor) return true;
        current = lookup(current->parent);
    }
    return false;
}

std::vector<HWND> topLevelsOfThread(DWORD threadId) {
    std::vector<HWND> result;
    for (HWND hwnd : store().topLevels) {
        const Window* window = lookup(hwnd);
        if (window != nullptr && window->threadId == threadId) result.push_back(hwnd);
    }
    return result;
}

}  // namespace platform::user::detail

namespace platform::user::detail {

// Timers are cleared under the queue's own mutex; the thread's focus and active window,
// foreground, capture, leave tracking and the last click drop the handle.
void forgetWindow(DWORD threadId, HWND hwnd) {
    Store& state = store();
    if (auto queue = queueOf(threadId)) {
        std::lock_guard guard(queue->mutex);
        std::erase_if(queue->timers, [&](const Timer& timer) { return timer.hwnd == hwnd; });
    }
    auto it = state.threads.find(threadId);
    if (it != state.threads.end()) {
        if (it->second.focus == hwnd) it->second.focus = nullptr;
        if (it->second.active == hwnd) it->second.active = nullptr;
    }
    if (state.foreground == hwnd) state.foreground = nullptr;
    if (state.capture == hwnd) state.capture = nullptr;
    std::erase(state.leaveTracking, hwnd);
    if (state.lastClick.hwnd == hwnd) state.lastClick = {};
}

void dropThreadWindows(DWORD threadId) {
    std::vector<HWND> topLevels;
    {
        auto lock = lockStore();
        Store& state = store();
        std::vector<HWND> gone;
        // Handles are collected first, because erasing while iterating the map would break the
        // loop, and lookup of each parent is still needed below.
        for (const auto& [hwnd, window] : state.windows) {
            if (window->threadId == threadId && hwnd != state.desktop) gone.push_back(hwnd);
        }
        for (HWND hwnd : gone) {
            Window* window = lookup(hwnd);
            if (window->isChild()) {
                if (Window* parent = lookup(window->parent)) std::erase(parent->children, hwnd);
            } else {
                std::erase(state.topLevels, hwnd);
                topLevels.push_back(hwnd);
            }
            forgetWindow(threadId, hwnd);
        }
        // Erased only after all unlinking, so that lookup of a dropped parent still succeeds in
        // the loop above.
        for (HWND hwnd : gone) state.windows.erase(hwnd);
        // Windows of other threads that hung below a dropped one go with it.
        for (bool found = true; found;) {
            found = false;
            for (auto it = state.windows.begin(); it != state.windows.end();) {
                if (it->second->isChild() && lookup(it->second->parent) == nullptr) {
                    it = state.windows.erase(it);
                    found = true;
                } else {
                    ++it;
                }
            }
        }
        state.threads.erase(threadId);
    }
    // Called after the store lock is released, once for each top-level window the thread had.
    for (HWND hwnd : topLevels) display::current()->windowDestroyed(hwnd);
}

}  // namespace platform::user::detail
