/*
 * Creates, destroys and queries the windows held in the shared store. Every read or edit of a
 * record happens under lockStore(). Messages are sent with the lock released, and the record is
 * looked up again afterwards, because a handler may change or destroy the window. Creation builds
 * and links the record, then sends the creation messages, the first size and move, and shows the
 * window. Destruction hides it, destroys its owned windows, sends WM_DESTROY from the top down and
 * WM_NCDESTROY from the bottom up, then drops the records.
 */
#include "platform/user/window.h"

#include <algorithm>
#include <cstring>

#include "platform/display/display.h"
#include "platform/user/controls/menu.h"
#include "platform/user/focus.h"
#include "platform/user/internal.h"
#include "platform/user/messaging.h"
#include "platform/user/mouse.h"
#include "platform/user/paint.h"
#include "platform/user/window_pos.h"

namespace platform::user {

using namespace detail;

namespace {

constexpr int kDefaultWidth = 640;
constexpr int kDefaultHeight = 480;

Raster makeRaster(const RECT& rect) {
    // Negative sizes clamp to 0, so an inverted rect gives an empty surface, not a bad size passed
    // to cairo.
    int width = std::max(0, gdi::rectWidth(rect));
    int height = std::max(0, gdi::rectHeight(rect));
    return Raster(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
}

// Puts a new top-level window on top of its band.
void insertTopLevel(Window& window) {
    auto& order = store().topLevels;
    // The front of topLevels is the top. A new normal window goes just below every topmost one:
    // for [T1, T2, N1] it lands between T2 and N1. A handle with no record counts as normal.
    auto firstNormal = std::find_if(order.begin(), order.end(), [](HWND hwnd) {
        Window* other = lookup(hwnd);
        return other == nullptr || !(other->exStyle & WS_EX_TOPMOST);
    });
    order.insert((window.exStyle & WS_EX_TOPMOST) ? order.begin() : firstNormal, window.handle);
}

struct Placement {
    HWND parent = nullptr;
    HWND owner = nullptr;
    bool valid = true;
};

// Where the new window hangs: children need a live parent; a top-level window's owner is the
// top-level window of what was given.
Placement placementFor(DWORD style, HWND given) {
    Placement placement;
    if (given == nullptr || given == store().desktop) {
        // With no parent given, a WS_CHILD style is refused. With the desktop given, the placement
        // stays empty, so the record gets no parent and no owner.
        placement.valid = !(style & WS_CHILD) || given == store().desktop;
        return placement;
    }
    Window* window = lookup(given);
    if (window == nullptr) {
        placement.valid = false;
    } else if (style & WS_CHILD) {
        placement.parent = given;
    } else {
        // An owner is always a root, so passing a child as owner makes its top-level ancestor the
        // owner.
        placement.owner = rootOf(*window).handle;
    }
    return placement;
}

RECT initialRect(DWORD style, bool child, int x, int y, int width, int height) {
    const bool overlapped = !child && !(style & WS_POPUP);
    // A default x also discards y, and both become 0.
    if (x == CW_USEDEFAULT) x = y = 0;
    // A default width discards height too: overlapped windows get 640 by 480, while children and
    // popups get 0 by 0.
    if (width == CW_USEDEFAULT) {
        width = overlapped ? kDefaultWidth : 0;
        height = overlapped ? kDefaultHeight : 0;
    }
    return gdi::rectAt({x, y}, std::max(0, width), std::max(0, height));
}

std::shared_ptr<Window> makeWindow(const std::shared_ptr<const ClassEntry>& entry, DWORD exStyle,
                                   DWORD style, const RECT& rect, const Placement& placement,
                                   HMENU menuOrId, HINSTANCE instance) {
    auto window = std::make_shared<Window>();
    // The handle is the store's counter cast to a pointer, and the counter advances by two for
    // each window.
    window->handle = reinterpret_cast<HWND>(store().nextHandle);
    store().nextHandle += 2;
    window->windowClass = entry;
    window->proc = entry->windowClass.windowProc;
    // createWindow shows the window afterwards if WS_VISIBLE was asked for.
    window->style = style & ~WS_VISIBLE;  // shown after creation
    window->exStyle = exStyle;
    window->rect = rect;
    window->parent = placement.parent;
    window->owner = placement.owner;
    window->idOrMenu = reinterpret_cast<uintptr_t>(menuOrId);
    window->instance = instance;
    window->threadId = currentThreadId();
    // The zeroed bytes the class reserved are reached through readExtra and writeExtra by offset.
    window->extra.assign(static_cast<size_t>(entry->windowClass.windowExtra), 0);
    // Only windows that are not children get a raster of their own, sized to their rect.
    if (!window->isChild()) window->raster = makeRaster(rect);
    return window;
}

// Removes the record of a window and its descendants. Lock held.
void removeRecord(HWND hwnd) {
    Window* window = lookup(hwnd);
    if (window == nullptr) return;
    // The children are iterated on a copy because each recursive call erases itself from this
    // window's children vector.
    for (HWND child : std::vector<HWND>(window->children)) removeRecord(child);
    if (window->isChild()) {
        if (Window* parent = lookup(window->parent)) {
            std::erase(parent->children, hwnd);
        }
    } else {
        std::erase(store().topLevels, hwnd);
    }
    store().windows.erase(hwnd);
}

void sendDestroyTree(HWND hwnd) {
    std::vector<HWND> children;
    {
        auto lock = lockStore();
        Window* window = lookup(hwnd);
        // The flag is set before WM_DESTROY goes out, so a re-entrant destroyWindow returns early
        // and a second pass skips the window.
        if (window == nullptr || window->destroying) return;
        window->destroying = true;
    }
    sendMessage(hwnd, WM_DESTROY, 0, 0);
    {
        auto lock = lockStore();
        Window* window = lookup(hwnd);
        if (window == nullptr) return;
        // Children are read after WM_DESTROY because the handler may have added or removed some;
        // the parent hears first, then its children.
        children = window->children;
    }
    for (HWND child : children) sendDestroyTree(child);
}

void finishDestroyTree(HWND hwnd) {
    std::vector<HWND> children;
    bool topLevel = false;
    DWORD threadId = 0;
    {
        auto lock = lockStore();
        Window* window = lookup(hwnd);
        if (window == nullptr) return;
        children = window->children;
        topLevel = !window->isChild();
        threadId = window->threadId;
    }
    // Descendants get WM_NCDESTROY and lose their records before their parent does.
    for (HWND child : children) finishDestroyTree(child);
    sendMessage(hwnd, WM_NCDESTROY, 0, 0);
    HMENU menu = nullptr;
    {
        auto lock = lockStore();
        forgetWindow(threadId, hwnd);
        Window* window = lookup(hwnd);
        // The menu is taken only for top-level windows, since for a child idOrMenu is an
        // identifier; it is destroyed after the lock is released.
        if (topLevel && window != nullptr) menu = reinterpret_cast<HMENU>(window->idOrMenu);
        removeRecord(hwnd);
    }
    if (menu != nullptr) destroyMenu(menu);  // a window's menu goes with it
    if (topLevel) display::current()->windowDestroyed(hwnd);
}

void notifyParent(HWND hwnd, UINT event) {
    HWND parent = nullptr;
    WORD id = 0;
    {
        auto lock = lockStore();
        Window* window = lookup(hwnd);
        // Top-level windows and those with WS_EX_NOPARENTNOTIFY send nothing.
        if (window == nullptr || !window->isChild() || (window->exStyle & WS_EX_NOPARENTNOTIFY)) {
            return;
        }
        parent = window->parent;
        // Only the low 16 bits of the identifier fit into wParam: an id of 0x12345 arrives as
        // 0x2345 in the high word.
        id = LOWORD(window->idOrMenu);
    }
    sendMessage(parent, WM_PARENTNOTIFY, MAKEWPARAM(static_cast<WORD>(event), id),
                reinterpret_cast<LPARAM>(hwnd));
}

void sendInitialGeometry(HWND hwnd) {
    RECT client{};
    POINT origin{};
    {
        auto lock = lockStore();
        Window* window = lookup(hwnd);
        if (window == nullptr) return;
        client = clientInWindow(*window);
        // The origin is the client area's top-left corner, found by offsetting the window rect's
        // corner by the client offsets from clientInWindow.
        origin = gdi::offsetPoint({window->rect.left, window->rect.top}, client.left, client.top);
    }
    sendMessage(hwnd, WM_SIZE, SIZE_RESTORED,
                pointToLParam(gdi::rectWidth(client), gdi::rectHeight(client)));
    sendMessage(hwnd, WM_MOVE, 0, pointToLParam(origin.x, origin.y));
}

}  // namespace

HWND createWindow(DWORD exStyle, std::string_view className, std::string_view text, DWORD style,
                  int x, int y, int width, int height, HWND parent, HMENU menuOrId,
                  HINSTANCE instance, void* createParam) {
    // An unknown class returns null before any record exists.
    auto entry = findClass(className);
    if (!entry) return nullptr;
    currentQueue();  // the window's thread needs a queue from now on
    HWND hwnd = nullptr;
    HWND parentOrOwner = nullptr;
    bool topLevel = false;
    RECT rect{};
    {
        // Placement, rect, record and linking happen under a single lock, so no thread sees a
        // record that is only half linked.
        auto lock = lockStore();
        Placement placement = placementFor(style, parent);
        if (!placement.valid) return nullptr;
        rect = initialRect(style, placement.parent != nullptr, x, y, width, height);
        auto window = makeWindow(entry, exStyle, style, rect, placement, menuOrId, instance);
        hwnd = window->handle;
        topLevel = !window->isChild();
        parentOrOwner = topLevel ? window->owner : window->parent;
        store().windows.emplace(hwnd, window);
        if (topLevel) {
            insertTopLevel(*window);
        } else {
            // A valid placement with a parent means the parent was found under this same lock, so
            // the lookup is not null.
            lookup(window->parent)->children.push_back(hwnd);
        }
    }
    if (topLevel) display::current()->windowCreated(hwnd);

    // The copies give CREATESTRUCT null-terminated strings that outlive both create messages.
    const std::string name(text);
    const std::string classText(className);
    // hwndParent carries the owner for a top-level window and the parent for a child; the fields
    // follow the CREATESTRUCT layout, height before width.
    CREATESTRUCT create{createParam,
                        instance,
                        menuOrId,
                        parentOrOwner,
                        gdi::rectHeight(rect),
                        gdi::rectWidth(rect),
                        rect.top,
                        rect.left,
                        static_cast<LONG>(style),
                        name.c_str(),
                        classText.c_str(),
                        exStyle};
    // A refusal in WM_NCCREATE skips WM_DESTROY and goes straight to WM_NCDESTROY and removal.
    if (!sendMessage(hwnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&create))) {
        finishDestroyTree(hwnd);
        return nullptr;
    }
    // A result of -1 from WM_CREATE takes the full destroyWindow path, which sends WM_DESTROY.
    if (sendMessage(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&create)) == -1) {
        destroyWindow(hwnd);
        return nullptr;
    }
    if (!isWindow(hwnd)) return nullptr;  // destroyed itself while being created
    sendInitialGeometry(hwnd);
    notifyParent(hwnd, WM_CREATE);
    // Each step above may destroy the window, so it is checked again before showing it and before
    // returning.
    if ((style & WS_VISIBLE) && isWindow(hwnd)) showWindow(hwnd, SW_SHOW);
    return isWindow(hwnd) ? hwnd : nullptr;
}

bool destroyWindow(HWND hwnd) {
    bool visible = false;
    std::vector<HWND> owned;
    {
        auto lock = lockStore();
        Window* window = lookup(hwnd);
        if (window == nullptr || hwnd == store().desktop) return false;
        // Only the owning thread may destroy a window; any other thread gets false.
        if (window->threadId != currentThreadId()) return false;
        // A call made during destruction reports success without repeating it.
        if (window->destroying) return true;
        visible = (window->style & WS_VISIBLE) != 0;
        // Owners are always roots, so only a top-level window can have owned windows to collect
        // here.
        for (const auto& [handle, other] : store().windows) {
            if (other->owner == hwnd && !other->isChild()) owned.push_back(handle);
        }
    }
    if (visible) {
        // Hiding comes first, without activating anything.
        setWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                     SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    // Owned windows go before their owner, each through the same full path.
    for (HWND window : owned) destroyWindow(window);
    // The parent hears of it while the window and its identifier are still intact.
    notifyParent(hwnd, WM_DESTROY);
    sendDestroyTree(hwnd);
    releaseFromTree(hwnd);
    finishDestroyTree(hwnd);
    return true;
}

bool isWindow(HWND hwnd) {
    auto lock = lockStore();
    return hwnd != nullptr && lookup(hwnd) != nullptr;
}

bool isChild(HWND parent, HWND window) {
    auto lock = lockStore();
    Window* record = lookup(window);
    return record != nullptr && parent != nullptr && isDescendant(*record, parent);
}

HWND getParent(HWND hwnd) {
    auto lock = lockStore();
    Window* window = lookup(hwnd);
    if (window == nullptr) return nullptr;
    if (window->isChild()) return window->parent;
    // A top-level overlapped window reports no parent even when it has an owner.
    return (window->style & WS_POPUP) ? window->owner : nullptr;
}

HWND getAncestor(HWND hwnd, UINT which) {
    auto lock = lockStore();
    Window* window = lookup(hwnd);
    if (window == nullptr || hwnd == store().desktop) return nullptr;
    switch (which) {
        case GA_PARENT:
            // The desktop counts as the parent of every top-level window.
            return window->isChild() ? window->parent : store().desktop;
        case GA_ROOT:
            return rootOf(*window).handle;
        case GA_ROOTOWNER: {
            Window* current = &rootOf(*window);
            while (Window* owner = lookup(current->owner)) current = &rootOf(*owner);
            return current->handle;
        }
        default:
            return nullptr;
    }
}

HWND getWindow(HWND hwnd, UINT which) {
    auto lock = lockStore();
    Window* window = lookup(hwnd);
    if (window == nullptr) return nullptr;
    if (which == GW_OWNER) return window->isChild() ? nullptr : window->owner;
    if (which == GW_CHILD) {
        // The top-level windows are the desktop's children.
        const auto& children = hwnd == store().desktop ? store().topLevels : window->children;
        return children.empty() ? nullptr : children.front();
    }
    // Top-level siblings are in z-order, top first; child siblings are in creation order.
    const std::vector<HWND>* siblings = &store().topLevels;
    if (window->isChild()) {
        Window* parent = lookup(window->parent);
        if (parent == nullptr) return nullptr;
        siblings = &parent->children;
    }
    if (siblings->empty()) return nullptr;
    auto it = std::find(siblings->begin(), siblings->end(), hwnd);
    switch (which) {
        case GW_HWNDFIRST:
            return siblings->front();
        case GW_HWNDLAST:
            return siblings->back();
        case GW_HWNDNEXT:
            // If hwnd is missing from its sibling list, NEXT and PREV give null, while FIRST and
            // LAST still answer.
            return (it == siblings->end() || it + 1 == siblings->end()) ? nullptr : *(it + 1);
        case GW_HWNDPREV:
            return (it == siblings->end() || it == siblings->begin()) ? nullptr : *(it - 1);
        default:
            return nullptr;
    }
}

HWND getDlgItem(HWND parent, int id) {
    auto lock = lockStore();
    Window* window = lookup(parent);
    if (window == nullptr) return nullptr;
    // Only direct children are searched, in creation order; the first whose identifier, cut to
    // int, matches wins.
    for (HWND child : window->children) {
        Window* record = lookup(child);
        if (record != nullptr && static_cast<int>(record->idOrMenu) == id) return child;
    }
    return nullptr;
}

int getDlgCtrlID(HWND hwnd) {
    auto lock = lockStore();
    Window* window = lookup(hwnd);
    // A top-level window reports 0, since its idOrMenu holds a menu.
    if (window == nullptr || !window->isChild()) return 0;
    return static_cast<int>(window->idOrMenu);
}

DWORD windowThreadId(HWND hwnd) {
    auto lock = lockStore();
    Window* window = lookup(hwnd);
    return window == nullptr ? 0 : window->threadId;
}

std::string className(HWND hwnd) {
    auto lock = lockStore();
    Window* window = lookup(hwnd);
    if (window == nullptr) return {};
    if (!window->windowClass) return "#32769";  // the desktop's
    return window->windowClass->windowClass.className;
}

namespace {

bool extraRange(const Window& window, int offset, size_t& size) {
    if (offset < 0) return false;
    const auto begin = static_cast<size_t>(offset);
    // The width follows the space left. Where LONG_PTR is 8 bytes, with 12 reserved bytes, offset
    // 0 reads 8 bytes and offset 8 reads 4; offset 10 is refused.
    if (begin + sizeof(LONG_PTR) <= window.extra.size()) {
        size = sizeof(LONG_PTR);
    } else if (begin + sizeof(int32_t) <= window.extra.size()) {
        size = sizeof(int32_t);  // a class that reserved a 32-bit value
    } else {
        return false;
    }
    return true;
}

LONG_PTR readExtra(const Window& window, int offset) {
    size_t size = 0;
    if (!extraRange(window, offset, size)) return 0;
    // A 32-bit slot is sign-extended on return.
    if (size == sizeof(int32_t)) {
        int32_t value = 0;
        std::memcpy(&value, window.extra.data() + offset, size);
        return value;
    }
    LONG_PTR value = 0;
    std::memcpy(&value, window.extra.data() + offset, size);
    return value;
}

void writeExtra(Window& window, int offset, LONG_PTR value) {
    size_t size = 0;
    if (!extraRange(window, offset, size)) return;
    if (size == sizeof(int32_t)) {
        // Only the low 32 bits are kept in a 32-bit slot.
        auto narrow = static_cast<int32_t>(value);
        std::memcpy(window.extra.data() + offset, &narrow, size);
        return;
    }
    std::memcpy(window.extra.data() + offset, &value, size);
}

LONG_PTR readLong(const Window& window, int index) {
    switch (index) {
        case GWL_STYLE:
            return static_cast<LONG_PTR>(window.style);
        case GWL_EXSTYLE:
            return static_cast<LONG_PTR>(window.exStyle);
        case GWL_ID:
            // For a top-level window this returns the menu handle kept in the same field.
            return static_cast<LONG_PTR>(window.idOrMenu);
        case GWLP_USERDATA:
            return window.userData;
        case GWLP_WNDPROC:
            return reinterpret_cast<LONG_PTR>(window.proc);
        case GWLP_HINSTANCE:
            return reinterpret_cast<LONG_PTR>(window.instance);
        case GWLP_HWNDPARENT:
            return reinterpret_cast<LONG_PTR>(window.isChild() ? window.parent : window.owner);
        default:
            // Any other index is a byte offset into the extra bytes; out of range it gives 0.
            return readExtra(window, index);
    }
}

// Styles change through their messages; the rest in place.
LONG_PTR changeStyle(HWND hwnd, int index, DWORD value) {
    DWORD old = 0;
    {
        auto lock = lockStore();
        Window* window = lookup(hwnd);
        if (window == nullptr) return 0;
        old = index == GWL_STYLE ? window->style : window->exStyle;
    }
    STYLESTRUCT change{old, value};
    // The handler may edit styleNew through the pointer, and its edit is what gets stored.
    sendMessage(hwnd, WM_STYLECHANGING, static_cast<WPARAM>(index),
                reinterpret_cast<LPARAM>(&change));
    {
        auto lock = lockStore();
        Window* window = lookup(hwnd);
        // The record is found again because the handler may have destroyed the window.
        if (window == nullptr) return 0;
        (index == GWL_STYLE ? window->style : window->exStyle) = change.styleNew;
    }
    sendMessage(hwnd, WM_STYLECHANGED, static_cast<WPARAM>(index),
                reinterpret_cast<LPARAM>(&change));
    // The previous style is returned whatever the handler changed.
    return static_cast<LONG_PTR>(old);
}

}  // namespace

LONG_PTR getWindowLong(HWND hwnd, int index) {
    auto lock = lockStore();
    Window* window = lookup(hwnd);
    return window == nullptr ? 0 : readLong(*window, index);
}

LONG_PTR setWindowLong(HWND hwnd, int index, LONG_PTR value) {
    if (index == GWL_STYLE || index == GWL_EXSTYLE) {
        // Styles skip the lock here because changeStyle sends messages.
        return changeStyle(hwnd, index, static_cast<DWORD>(value));
    }
    auto lock = lockStore();
    Window* window = lookup(hwnd);
    if (window == nullptr || hwnd == store().desktop) return 0;
    // The old value is read first, so each successful path returns what was there before.
    LONG_PTR old = readLong(*window, index);
    switch (index) {
        case GWL_ID:
            window->idOrMenu = static_cast<uintptr_t>(value);
            break;
        case GWLP_USERDATA:
            window->userData = value;
            break;
        case GWLP_WNDPROC:
            // A null procedure is refused and the old one stays.
            if (value == 0) return 0;
            window->proc = reinterpret_cast<WNDPROC>(value);
            break;
        case GWLP_HINSTANCE:
            window->instance = reinterpret_cast<HINSTANCE>(value);
            break;
        case GWLP_HWNDPARENT: {
            if (window->isChild()) return 0;  // reparenting children is not offered
            auto owner = reinterpret_cast<HWND>(value);
            Window* ownerWindow = lookup(owner);
            // An unknown handle clears the owner; a known one sets its root, as at creation.
            window->owner = ownerWindow == nullptr ? nullptr : rootOf(*ownerWindow).handle;
            break;
        }
        default: {
            size_t size = 0;
            // An offset outside the reserved bytes writes nothing and returns 0.
            if (!extraRange(*window, index, size)) return 0;
            writeExtra(*window, index, value);
            break;
        }
    }
    return old;
}

WNDPROC setWindowProc(HWND hwnd, WNDPROC proc) {
    // Returns the previous procedure, or null when the window is unknown or proc is null.
    return reinterpret_cast<WNDPROC>(
        setWindowLong(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(proc)));
}

LRESULT callWindowProc(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (proc == nullptr) return 0;
    return proc(hwnd, message, wParam, lParam);
}

bool setWindowText(HWND hwnd, std::string_view text) {
    if (!isWindow(hwnd)) return false;
    const std::string copy(text);
    // The copy gives the handler a null-terminated string; a nonzero result means success.
    return sendMessage(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(copy.c_str())) != 0;
}

int getWindowTextLength(HWND hwnd) {
    return static_cast<int>(sendMessage(hwnd, WM_GETTEXTLENGTH, 0, 0));
}

int getWindowText(HWND hwnd, char* buffer, int size) {
    if (buffer == nullptr || size <= 0) return 0;
    // The buffer starts empty, so a handler that writes nothing still leaves a terminated string.
    buffer[0] = '\0';
    return static_cast<int>(
        sendMessage(hwnd, WM_GETTEXT, static_cast<WPARAM>(size), reinterpret_cast<LPARAM>(buffer)));
}

std::string windowText(HWND hwnd) {
    int length = getWindowTextLength(hwnd);
    if (length <= 0) return {};
    // One byte more holds the terminator that WM_GETTEXT writes.
    std::string text(static_cast<size_t>(length) + 1, '\0');
    int copied = getWindowText(hwnd, text.data(), length + 1);
    // The count is clamped to the reported length: a length of 5 with 7 copied keeps 5.
    text.resize(static_cast<size_t>(std::clamp(copied, 0, length)));
    return text;
}

bool enableWindow(HWND hwnd, bool enable) {
    bool wasDisabled = false;
    {
        auto lock = lockStore();
        Window* window = lookup(hwnd);
        if (window == nullptr || hwnd == store().desktop) return false;
        wasDisabled = (window->style & WS_DISABLED) != 0;
        // Returns the previous disabled state; with no change, WM_ENABLE is not sent.
        if (wasDisabled == !enable) return wasDisabled;
        if (enable) {
            window->style &= ~WS_DISABLED;
        } else {
            window->style |= WS_DISABLED;
        }
    }
    if (!enable) {
        HWND focus = getFocus();
        // Focus and capture held by the window or any descendant are dropped after the lock is
        // released.
        if (focus == hwnd || isChild(hwnd, focus)) setFocus(nullptr);
        HWND capture = getCapture();
        if (capture == hwnd || isChild(hwnd, capture)) releaseCapture();
    }
    sendMessage(hwnd, WM_ENABLE, enable ? 1 : 0, 0);
    return wasDisabled;
}

bool isWindowEnabled(HWND hwnd) {
    auto lock = lockStore();
    Window* window = lookup(hwnd);
    return window != nullptr && !(window->style & WS_DISABLED);
}

bool isWindowVisible(HWND hwnd) {
    auto lock = lockStore();
    Window* window = lookup(hwnd);
    return window != nullptr && isVisible(*window);
}

HMENU getMenu(HWND hwnd) {
    auto lock = lockStore();
    Window* window = lookup(hwnd);
    if (window == nullptr || window->isChild()) return nullptr;
    // A child's idOrMenu is an identifier, so children report no menu.
    return reinterpret_cast<HMENU>(window->idOrMenu);
}

bool setMenu(HWND hwnd, HMENU menu) {
    {
        auto lock = lockStore();
        Window* window = lookup(hwnd);
        if (window == nullptr || window->isChild() || hwnd == store().desktop) return false;
        // The previous menu is left alone; finishDestroyTree destroys only the menu held when the
        // window goes.
        window->idOrMenu = reinterpret_cast<uintptr_t>(menu);
    }
    // The client area changes with the menu bar.
    setWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    return true;
}

}  // namespace platform::user
