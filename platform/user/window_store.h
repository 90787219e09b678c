#pragma once
// Inside the window system: every window's record and the process-wide state around them
// (z-order of top-level windows, foreground, capture, per-thread focus). One recursive lock
// guards it all. It is never held while a window procedure runs, so that procedures may call
// back in and other threads may send to this one.

#include <cairo.h>

#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/user/class_table.h"
#include "platform/user/thread_queue.h"
#include "platform/user/types.h"

namespace platform::user::detail {

struct SurfaceDeleter {
    void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
using Raster = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;

struct Window {
    HWND handle = nullptr;
    std::shared_ptr<const ClassEntry> windowClass;
    WNDPROC proc = nullptr;
    DWORD style = 0;
    DWORD exStyle = 0;
    std::string text;
    uintptr_t idOrMenu = 0;  // a child's identifier, a top-level window's menu
    HINSTANCE instance = nullptr;
    HWND parent = nullptr;       // children only; top-level windows hang below the desktop
    HWND owner = nullptr;        // top-level windows only
    std::vector<HWND> children;  // z-order, top first
    RECT rect{};  // window rectangle: in the parent's client coordinates, or on the screen
    DWORD threadId = 0;
    LONG_PTR userData = 0;
    std::vector<uint8_t> extra;  // the class's per-window bytes
    // Painting: bounding box of the invalid client area, whether to erase it first, whether
    // the frame needs drawing.
    RECT update{};
    bool erase = false;
    bool frameDirty = false;
    Raster raster;  // top-level windows only: the whole window's pixels
    bool destroying = false;

    bool isChild() const { return parent != nullptr; }
};

struct ThreadInput {
    HWND focus = nullptr;
    HWND active = nullptr;
};

// The last button press, for telling double clicks.
struct LastClick {
    HWND hwnd = nullptr;
    UINT message = 0;
    DWORD time = 0;
    POINT point{};
};

struct Store {
    std::recursive_mutex mutex;
    std::unordered_map<HWND, std::shared_ptr<Window>> windows;
    std::vector<HWND> topLevels;  // z-order, top first; top-most windows lead
    HWND desktop = nullptr;
    RECT desktopRect{0, 0, 1024, 768};
    RECT workArea{0, 0, 1024, 738};
    uintptr_t nextHandle = 0;
    HWND foreground = nullptr;
    HWND capture = nullptr;
    std::unordered_map<DWORD, ThreadInput> threads;
    // Input as the devices left it.
    POINT cursor{};
    KeyboardState keys;
    std::vector<HWND> leaveTracking;  // windows waiting for WM_MOUSELEAVE
    LastClick lastClick;
};

using StoreLock = std::unique_lock<std::recursive_mutex>;

Store& store();
StoreLock lockStore();

// The record of a live window (the desktop included); null otherwise. Caller holds the lock.
Window* lookup(HWND hwnd);
// The same, kept alive for use outside the lock.
std::shared_ptr<Window> find(HWND hwnd);

// Geometry, all with the lock held.
RECT nonClientInsets(const Window& window);  // widths of the frame on each side
RECT clientInWindow(const Window& window);   // client area, window coordinates
POINT screenOrigin(const Window& window);    // window's top-left on the screen
POINT clientScreenOrigin(const Window& window);
Window& rootOf(Window& window);            // the top-level ancestor (the window itself)
POINT rasterOrigin(const Window& window);  // window's top-left in its top-level's raster
// Where the window's client area may draw, in raster coordinates: its client area cut by
// every ancestor's client area.
RECT visibleClientInRaster(const Window& window);
RECT visibleWindowInRaster(const Window& window);
bool isVisible(const Window& window);  // shown, and every ancestor shown
bool isDescendant(const Window& window, HWND ancestor);

// Windows of a thread: top-level windows in z-order, then each tree in pre-order.
std::vector<HWND> topLevelsOfThread(DWORD threadId);

}  // namespace platform::user::detail
