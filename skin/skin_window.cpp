/*
 * Registers the toolkit's window classes on demand and routes each window's messages to the
 * SkinWindow object given at creation. Each class has its own template procedure, which only
 * passes its class tag on to DispatchSkinMessage. That function ties the object to the window at
 * WM_NCCREATE through GWLP_USERDATA, offers each message to OnMessage, and hands anything
 * unhandled to the base procedure that registration stored in baseProcs. CreateSkinWindow
 * registers the class before it creates the window, so the base procedure is stored before the
 * first message arrives.
 */
#include "skin/skin_window.h"

#include <array>

#include "platform/user/controls/static_control.h"
#include "platform/user/system_colors.h"
#include "platform/user/window.h"
#include "platform/user/window_class.h"
#include "support/module_lock.h"

namespace user = platform::user;

namespace skin {

namespace {

// indexOf uses the SkinClass value as the index into kClasses, baseProcs and kProcs, so all three
// must follow the enumeration's order and size.
constexpr int kClassCount = 6;

// staticBased copies the "STATIC" class whole; style and windowBackground apply only to classes
// that are not based on it.
struct ClassRecord {
    const char* name;
    bool staticBased;
    UINT style;
    bool windowBackground;
};

constexpr std::array<ClassRecord, kClassCount> kClasses{{
    {"OvDialogHeader", true, 0, false},
    {"OvAppHeader", true, 0, false},
    {"OvConnectBar", true, 0, false},
    {"OvButtonBar", true, 0, false},
    {"OvMenuView", false, CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS, true},
    {"OvKeyVisual", false, 0, false},
}};

int indexOf(SkinClass skinClass) { return static_cast<int>(skinClass); }

// The base procedure of each class: "STATIC"'s, or the default one. Written under the
// module's lock before any window of the class exists.
std::array<WNDPROC, kClassCount> baseProcs{};

// There is one instantiation per class, so a procedure knows its class without a lookup, and
// RegisterSkinClass can recognise its own registration by comparing procedure addresses.
template <SkinClass kClass>
LRESULT classProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return DispatchSkinMessage(kClass, hwnd, message, wParam, lParam);
}

constexpr std::array<WNDPROC, kClassCount> kProcs{
    classProc<SkinClass::kDialogHeader>, classProc<SkinClass::kAppHeader>,
    classProc<SkinClass::kConnectBar>,   classProc<SkinClass::kButtonBar>,
    classProc<SkinClass::kMenuView>,     classProc<SkinClass::kKeyVisual>,
};

// This is null before WM_NCCREATE, for a window created without an object, and after
// DestroySkinWindow or WM_NCDESTROY has cleared the slot.
SkinWindow* objectOf(HWND hwnd) {
    return reinterpret_cast<SkinWindow*>(user::getWindowLong(hwnd, GWLP_USERDATA));
}

}  // namespace

const char* ClassName(SkinClass skinClass) { return kClasses[indexOf(skinClass)].name; }

bool RegisterSkinClass(SkinClass skinClass) {
    std::lock_guard guard(ModuleLock());
    const int index = indexOf(skinClass);
    const ClassRecord& record = kClasses[index];
    user::WindowClass windowClass;
    if (record.staticBased) {
        auto base = user::classInfo(WC_STATIC);
        if (!base) return false;
        // Starts from the whole "STATIC" class record; only its name and procedure are replaced
        // below.
        windowClass = *base;
    } else {
        windowClass.style = record.style;
        windowClass.windowProc = user::defWindowProc;
        if (record.windowBackground)
            windowClass.background =
                reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(COLOR_WINDOW + 1));
    }
    // The base procedure is stored even when the class turns out to exist already, because the
    // dispatcher needs it for that class's windows too.
    baseProcs[index] = windowClass.windowProc;
    // Registered by an earlier window: reused.
    if (auto known = user::classInfo(record.name)) return known->windowProc == kProcs[index];
    // A class of this name that already exists counts as success only when its procedure is this
    // toolkit's; a different class of the same name gives false.
    windowClass.className = record.name;
    windowClass.windowProc = kProcs[index];
    return user::registerClass(windowClass) != 0;
}

void UnregisterSkinClasses() {
    std::lock_guard guard(ModuleLock());
    // Each name is unregistered in turn, and failures are not checked.
    for (const ClassRecord& record : kClasses) user::unregisterClass(record.name);
}

LRESULT DispatchSkinMessage(SkinClass skinClass, HWND hwnd, UINT message, WPARAM wParam,
                            LPARAM lParam) {
    // Messages that arrive before WM_NCCREATE find no object and go only to the base procedure.
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCT*>(lParam);
        auto* self = static_cast<SkinWindow*>(create->lpCreateParams);
        if (self) {
            self->hwnd_ = hwnd;
            user::setWindowLong(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
        }
    }
    const WNDPROC base = baseProcs[indexOf(skinClass)];
    SkinWindow* self = objectOf(hwnd);
    // This is the window's last message: the link is cut on both sides before the base procedure
    // runs, and OnMessage never sees it.
    if (message == WM_NCDESTROY) {
        user::setWindowLong(hwnd, GWLP_USERDATA, 0);
        if (self) self->hwnd_ = nullptr;
        return user::callWindowProc(base, hwnd, message, wParam, lParam);
    }
    LRESULT result = 0;
    if (self && self->OnMessage(message, wParam, lParam, result)) return result;
    return user::callWindowProc(base, hwnd, message, wParam, lParam);
}

SkinWindow::~SkinWindow() { DestroySkinWindow(); }

bool SkinWindow::CreateSkinWindow(SkinClass skinClass, DWORD exStyle, DWORD style, const RECT& rect,
                                  HWND parent, int id, std::string_view text) {
    if (!RegisterSkinClass(skinClass)) return false;
    class_ = skinClass;
    // A child window carries its identifier in the menu argument; a top-level window gets no menu.
    // Passing `this` as the creation parameter is what the dispatcher ties to the window.
    HMENU menuOrId = (style & WS_CHILD) ? user::childId(static_cast<uintptr_t>(id)) : nullptr;
    return user::createWindow(exStyle, ClassName(skinClass), text, style, rect.left, rect.top,
                              rect.right - rect.left, rect.bottom - rect.top, parent, menuOrId,
                              nullptr, this) != nullptr;
}

void SkinWindow::DestroySkinWindow() {
    if (hwnd_ && user::isWindow(hwnd_)) {
        // The object may be going: it hears nothing more of its window.
        user::setWindowLong(hwnd_, GWLP_USERDATA, 0);
        user::destroyWindow(hwnd_);
    }
    // hwnd_ is reset even when the window had already gone.
    hwnd_ = nullptr;
}

LRESULT SkinWindow::CallBase(UINT message, WPARAM wParam, LPARAM lParam) {
    // Relies on class_, which only CreateSkinWindow sets.
    return user::callWindowProc(baseProcs[indexOf(class_)], hwnd_, message, wParam, lParam);
}

}  // namespace skin
