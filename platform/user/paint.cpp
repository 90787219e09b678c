/*
 * Keeps each window's invalid area as one bounding rectangle in client coordinates, with flags for
 * erasing and for a dirty frame, and hands out DCs that draw into the top-level window's raster.
 * The invalidate calls grow those rectangles down the tree and wake the owning thread;
 * findWindowToPaint picks the next window for WM_PAINT. beginPaint takes the pending area and
 * opens a DC clipped to it. Each DC is recorded in its own table with the saved pixels of
 * overlapping children and siblings, which releaseDC writes back before presenting the clipped
 * area. When both are held, the store lock is taken before the table mutex.
 */
#include "platform/user/paint.h"

#include <cstring>
#include <unordered_map>
#include <vector>

#include "platform/display/display.h"
#include "platform/gdi/dc.h"
#include "platform/user/internal.h"
#include "platform/user/messaging.h"
#include "platform/user/styles.h"
#include "platform/user/window.h"

namespace platform::user {

using namespace detail;

namespace {

// Pixels kept aside while a DC is out and put back when it is released: the parts of the
// raster that the window must not paint over (clipped children and siblings).
struct SavedArea {
    RECT area{};
    std::vector<uint32_t> pixels;
};

// root is null for a measuring DC, which releaseDC just frees; surface lets releaseDC notice that
// the root's raster was replaced in between.
struct DCRecord {
    HWND hwnd = nullptr;
    HWND root = nullptr;
    cairo_surface_t* surface = nullptr;  // the raster the DC was made on
    RECT clip{};                         // raster coordinates
    std::vector<SavedArea> saved;
    Raster scratch;  // the surface of a measuring DC
};

struct DCTable {
    std::mutex mutex;
    std::unordered_map<HDC, DCRecord> records;
};

DCTable& dcTable() {
    // Allocated once and never deleted, so the table stays usable during static destruction.
    static auto* table = new DCTable;
    return *table;
}

// Copies the area's rows at 4 bytes per pixel, stepping by the stride. For area {10,5,13,7}: width
// 3, 2 rows, 6 pixels; row 6 starts at byte 6*stride+40 and its 12 bytes go to pixels[3..5]. The
// flush puts pending cairo drawing into memory first.
SavedArea save(cairo_surface_t* surface, const RECT& area) {
    SavedArea saved{area, {}};
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const auto width = static_cast<size_t>(area.right - area.left);
    saved.pixels.resize(width * static_cast<size_t>(area.bottom - area.top));
    for (LONG y = area.top; y < area.bottom; ++y) {
        std::memcpy(&saved.pixels[static_cast<size_t>(y - area.top) * width],
                    data + static_cast<ptrdiff_t>(y) * stride + area.left * 4, width * 4);
    }
    return saved;
}

void restore(cairo_surface_t* surface, const SavedArea& saved) {
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const RECT& area = saved.area;
    const auto width = static_cast<size_t>(area.right - area.left);
    for (LONG y = area.top; y < area.bottom; ++y) {
        std::memcpy(data + static_cast<ptrdiff_t>(y) * stride + area.left * 4,
                    &saved.pixels[static_cast<size_t>(y - area.top) * width], width * 4);
    }
    // Tells cairo that the memory changed, so later use of the surface sees the restored pixels.
    cairo_surface_mark_dirty_rectangle(surface, area.left, area.top, area.right - area.left,
                                       area.bottom - area.top);
}

// Raster areas inside `clip` that the window must leave alone. Lock held.
std::vector<RECT> protectedAreas(const Window& window, const RECT& clip) {
    // Children are kept out only under WS_CLIPCHILDREN. Going up the ancestors, wherever the
    // window at that level has WS_CLIPSIBLINGS, the siblings before it in its parent's list are
    // kept out too.
    std::vector<RECT> areas;
    auto add = [&](HWND hwnd) {
        const Window* other = lookup(hwnd);
        if (other == nullptr || !(other->style & WS_VISIBLE)) return;
        RECT area = gdi::intersectRect(visibleWindowInRaster(*other), clip);
        if (!gdi::isRectEmpty(area)) areas.push_back(area);
    };
    if (window.style & WS_CLIPCHILDREN) {
        for (HWND child : window.children) add(child);
    }
    for (const Window* current = &window; current->isChild();) {
        const Window* parent = lookup(current->parent);
        if (parent == nullptr) break;
        if (current->style & WS_CLIPSIBLINGS) {
            for (HWND sibling : parent->children) {
                if (sibling == current->handle) break;  // the rest lie below
                add(sibling);
            }
        }
        current = parent;
    }
    return areas;
}

// A DC on the window's part of its top-level raster. Lock held.
HDC makeDC(Window& window, POINT origin, RECT clip) {
    // Lock held. Without a raster there is no DC. The clip is cut to the surface so that save and
    // restore stay inside its buffer, and protected pixels are saved before the DC is returned, so
    // drawing over them is undone at release.
    Window& root = rootOf(window);
    if (!root.raster) return nullptr;
    cairo_surface_t* surface = root.raster.get();
    const RECT bounds{0, 0, cairo_image_surface_get_width(surface),
                      cairo_image_surface_get_height(surface)};
    clip = gdi::intersectRect(clip, bounds);
    HDC dc = gdi::createSurfaceDC(surface, origin, clip);
    if (dc == nullptr) return nullptr;
    DCRecord record;
    record.hwnd = window.handle;
    record.root = root.handle;
    record.surface = surface;
    record.clip = clip;
    for (const RECT& area : protectedAreas(window, clip))
        record.saved.push_back(save(surface, area));
    std::lock_guard guard(dcTable().mutex);
    dcTable().records[dc] = std::move(record);
    return dc;
}

HDC clientDC(Window& window, const RECT* clientArea) {
    POINT origin = rasterOrigin(window);
    RECT client = clientInWindow(window);
    // The origin moves from the window's corner to the client's, and a given client area is
    // shifted into raster coordinates: origin (30,40) and area {0,0,10,10} give {30,40,40,50}.
    origin = gdi::offsetPoint(origin, client.left, client.top);
    RECT clip = visibleClientInRaster(window);
    if (clientArea != nullptr) {
        clip = gdi::intersectRect(clip, gdi::offsetRect(*clientArea, origin.x, origin.y));
    }
    return makeDC(window, origin, clip);
}

HDC measuringDC() {
    // A 1x1 surface and an empty clip; the record owns the surface until releaseDC.
    Raster scratch(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1));
    HDC dc = gdi::createSurfaceDC(scratch.get(), {0, 0}, RECT{});
    if (dc == nullptr) return nullptr;
    DCRecord record;
    record.scratch = std::move(scratch);
    std::lock_guard guard(dcTable().mutex);
    dcTable().records[dc] = std::move(record);
    return dc;
}

bool needsPaint(const Window& window) {
    return !gdi::isRectEmpty(window.update) || window.frameDirty;
}

// Depth first, a window before its children. A hidden window hides its whole subtree; a window of
// another thread, or outside a non-empty filter, is not returned, but its children are still
// searched.
HWND searchPaint(HWND hwnd, DWORD threadId, const std::vector<HWND>& filter) {
    Window* window = lookup(hwnd);
    if (window == nullptr || !(window->style & WS_VISIBLE)) return nullptr;
    const bool allowed =
        filter.empty() || std::find(filter.begin(), filter.end(), hwnd) != filter.end();
    if (allowed && window->threadId == threadId && needsPaint(*window)) return hwnd;
    // Lowest sibling first, so that what lies above paints last.
    for (auto it = window->children.rbegin(); it != window->children.rend(); ++it) {
        if (HWND found = searchPaint(*it, threadId, filter)) return found;
    }
    return nullptr;
}

// Sends WM_PAINT with the store unlocked, parents before children and lower siblings first; the
// children are copied under the lock. Under WS_CLIPCHILDREN the children are not visited.
void updateTree(HWND hwnd) {
    bool paint = false;
    std::vector<HWND> children;
    {
        auto lock = lockStore();
        Window* window = lookup(hwnd);
        if (window == nullptr || !isVisible(*window)) return;
        paint = needsPaint(*window);
        if (!(window->style & WS_CLIPCHILDREN)) children = window->children;
    }
    if (paint) sendMessage(hwnd, WM_PAINT, 0, 0);
    for (auto it = children.rbegin(); it != children.rend(); ++it) updateTree(*it);
}

}  // namespace

namespace detail {

HWND findWindowToPaint(DWORD threadId, const std::vector<HWND>& filter) {
    for (HWND hwnd : store().topLevels) {
        if (HWND found = searchPaint(hwnd, threadId, filter)) return found;
    }
    return nullptr;
}

void wakeOwner(const Window& window) {
    // A thread without a queue is not woken; the wake handler runs after the queue mutex is
    // released.
    auto queue = queueOf(window.threadId);
    if (!queue) return;
    {
        std::lock_guard guard(queue->mutex);
        queue->signal();
    }
    callWakeHandler(*queue);
}

// The area is cut to the client, and erase, once set, stays set until validated or painted.
// Without WS_CLIPCHILDREN each visible child under the part is invalidated too, with its frame
// marked dirty when the part reaches past its client.
void invalidateArea(Window& window, const RECT& area, bool erase) {
    RECT client = clientInWindow(window);
    RECT bounds{0, 0, client.right - client.left, client.bottom - client.top};
    RECT part = gdi::intersectRect(area, bounds);
    if (gdi::isRectEmpty(part)) return;
    window.update = gdi::unionRect(window.update, part);
    window.erase = window.erase || erase;
    wakeOwner(window);
    if (window.style & WS_CLIPCHILDREN) return;
    for (HWND hwnd : window.children) {
        Window* child = lookup(hwnd);
        if (child == nullptr || !(child->style & WS_VISIBLE)) continue;
        RECT covered = gdi::intersectRect(part, child->rect);
        if (gdi::isRectEmpty(covered)) continue;
        RECT childClient = clientInWindow(*child);
        RECT clientInParent = gdi::offsetRect(childClient, child->rect.left, child->rect.top);
        // Child rect {10,10,110,60} with client {1,1,99,49} sits at {11,11,109,59} in the parent;
        // part {0,0,50,50} covers {10,10,50,50}, which pokes past that, so the frame is dirty and
        // {-1,-1,39,39} goes down.
        if (gdi::intersectRect(covered, clientInParent) != covered) child->frameDirty = true;
        RECT inChild = gdi::rectRelativeTo(covered, {clientInParent.left, clientInParent.top});
        invalidateArea(*child, inChild, erase);
    }
}

// Whole client, erase and frame, for every visible descendant, whatever WS_CLIPCHILDREN says.
void invalidateTree(Window& window) {
    RECT client = clientInWindow(window);
    window.update = {0, 0, client.right - client.left, client.bottom - client.top};
    window.erase = true;
    window.frameDirty = true;
    wakeOwner(window);
    for (HWND hwnd : window.children) {
        Window* child = lookup(hwnd);
        if (child != nullptr && (child->style & WS_VISIBLE)) invalidateTree(*child);
    }
}

}  // namespace detail

bool invalidateRect(HWND hwnd, const RECT* rect, bool erase) {
    auto lock = lockStore();
    // Every top-level window, hidden ones included, is invalidated in full.
    if (hwnd == nullptr) {
        for (HWND topLevel : store().topLevels) {
            Window* window = lookup(topLevel);
            if (window == nullptr) continue;
            RECT client = clientInWindow(*window);
            invalidateArea(*window, {0, 0, client.right - client.left, client.bottom - client.top},
                           erase);
        }
        return true;
    }
    Window* window = lookup(hwnd);
    if (window == nullptr || hwnd == store().desktop) return false;
    RECT client = clientInWindow(*window);
    RECT whole{0, 0, client.right - client.left, client.bottom - client.top};
    invalidateArea(*window, rect != nullptr ? *rect : whole, erase);
    return true;
}

namespace {

// The update rectangle shrinks only when the area covers all of it, or a full-width or full-height
// band at one of its edges: {0,0,100,50} with {0,0,100,20} becomes {0,20,100,50}, while
// {0,10,100,20} leaves it as it is. Erase clears only when nothing is left, and an empty update
// returns before the children.
void validateArea(Window& window, const RECT& area) {
    if (gdi::isRectEmpty(window.update)) return;
    RECT remaining = window.update;
    // A bounding box can only shrink where the area covers whole rows or columns of it.
    RECT covered = gdi::intersectRect(remaining, area);
    if (covered == remaining) {
        window.update = {};
        window.erase = false;
    } else if (covered.left == remaining.left && covered.right == remaining.right) {
        if (covered.top == remaining.top) remaining.top = covered.bottom;
        if (covered.bottom == remaining.bottom) remaining.bottom = covered.top;
        window.update = remaining;
    } else if (covered.top == remaining.top && covered.bottom == remaining.bottom) {
        if (covered.left == remaining.left) remaining.left = covered.right;
        if (covered.right == remaining.right) remaining.right = covered.left;
        window.update = remaining;
    }
    if (window.style & WS_CLIPCHILDREN) return;
    for (HWND hwnd : window.children) {
        Window* child = lookup(hwnd);
        if (child == nullptr) continue;
        RECT childClient = clientInWindow(*child);
        const POINT childOrigin = gdi::offsetPoint({child->rect.left, child->rect.top},
                                                   childClient.left, childClient.top);
        // Moved into the child's client coordinates; hidden children are validated too.
        validateArea(*child, gdi::rectRelativeTo(area, childOrigin));
    }
}

}  // namespace

bool validateRect(HWND hwnd, const RECT* rect) {
    auto lock = lockStore();
    Window* window = lookup(hwnd);
    if (window == nullptr) return false;
    RECT client = clientInWindow(*window);
    RECT whole{0, 0, client.right - client.left, client.bottom - client.top};
    validateArea(*window, rect != nullptr ? *rect : whole);
    return true;
}

bool getUpdateRect(HWND hwnd, RECT* rect) {
    auto lock = lockStore();
    Window* window = lookup(hwnd);
    if (window == nullptr) return false;
    if (rect != nullptr) *rect = window->update;
    return !gdi::isRectEmpty(window->update);
}

bool updateWindow(HWND hwnd) {
    if (!isWindow(hwnd)) return false;
    updateTree(hwnd);
    return true;
}

HDC beginPaint(HWND hwnd, PAINTSTRUCT* paint) {
    if (paint == nullptr) return nullptr;
    bool frame = false;
    {
        // WM_NCPAINT is sent between two locked blocks, and the window is looked up again because
        // it may be gone.
        auto lock = lockStore();
        Window* window = lookup(hwnd);
        if (window == nullptr) return nullptr;
        frame = window->frameDirty;
        window->frameDirty = false;
    }
    if (frame) sendMessage(hwnd, WM_NCPAINT, 1, 0);
    RECT update{};
    bool erase = false;
    HDC dc = nullptr;
    {
        auto lock = lockStore();
        Window* window = lookup(hwnd);
        if (window == nullptr) return nullptr;
        update = window->update;
        erase = window->erase;
        // Taken before the DC is made, so anything invalidated while painting is pending again
        // afterwards.
        window->update = {};
        window->erase = false;
        dc = clientDC(*window, &update);
    }
    *paint = PAINTSTRUCT{};
    paint->hdc = dc;
    paint->rcPaint = update;
    paint->fErase = TRUE;
    // fErase stays TRUE with no erase pending or no DC; otherwise it is TRUE only when
    // WM_ERASEBKGND returned 0.
    if (dc != nullptr && erase) {
        paint->fErase = sendMessage(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0) == 0;
    }
    return dc;
}

bool endPaint(HWND hwnd, const PAINTSTRUCT* paint) {
    if (paint == nullptr || paint->hdc == nullptr) return false;
    return releaseDC(hwnd, paint->hdc) != 0;
}

HDC getDC(HWND hwnd) {
    if (hwnd == nullptr) return measuringDC();
    auto lock = lockStore();
    Window* window = lookup(hwnd);
    if (window == nullptr || hwnd == store().desktop) return nullptr;
    return clientDC(*window, nullptr);
}

HDC getWindowDC(HWND hwnd) {
    auto lock = lockStore();
    Window* window = lookup(hwnd);
    if (window == nullptr || hwnd == store().desktop) return nullptr;
    // Origin and clip cover the whole window, frame included.
    return makeDC(*window, rasterOrigin(*window), visibleWindowInRaster(*window));
}

int releaseDC(HWND hwnd, HDC dc) {
    DCRecord record;
    {
        std::lock_guard guard(dcTable().mutex);
        auto it = dcTable().records.find(dc);
        // A null hwnd matches any window; a DC of another window, or one already released, gives
        // 0.
        if (it == dcTable().records.end() || (hwnd != nullptr && it->second.hwnd != hwnd)) {
            return 0;
        }
        record = std::move(it->second);
        dcTable().records.erase(it);
    }
    // The DC is freed first, so restoring overwrites whatever it drew over protected areas.
    gdi::releaseSurfaceDC(dc);
    if (record.root == nullptr) return 1;
    {
        auto lock = lockStore();
        Window* root = lookup(record.root);
        // A resize between getting and releasing the DC leaves nothing to put back.
        if (root == nullptr || root->raster.get() != record.surface) return 1;
        for (const SavedArea& saved : record.saved) restore(root->raster.get(), saved);
    }
    if (!gdi::isRectEmpty(record.clip)) display::current()->present(record.root, record.clip);
    return 1;
}

cairo_surface_t* windowRaster(HWND hwnd) {
    auto lock = lockStore();
    Window* window = lookup(hwnd);
    // Child windows draw into their top-level window's raster.
    if (window == nullptr || window->isChild()) return nullptr;
    return window->raster.get();
}

bool clientOriginInRaster(HWND hwnd, POINT* origin) {
    auto lock = lockStore();
    Window* window = lookup(hwnd);
    if (window == nullptr || origin == nullptr || hwnd == store().desktop) return false;
    POINT windowOrigin = rasterOrigin(*window);
    RECT client = clientInWindow(*window);
    *origin = {windowOrigin.x + client.left, windowOrigin.y + client.top};
    return true;
}

}  // namespace platform::user
