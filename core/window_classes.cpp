/*
 * Registers and unregisters the component's main, client and splash window classes under the
 * module lock. The class names are built once from the address of RegisterWindowClasses, so each
 * loaded copy of the component gets its own names, and the accessors return those same strings.
 * Registration stops at the first failure; unregistering tries all three and frees a class's icons
 * only when the class actually went away.
 */
#include "core/window_classes.h"

#include <mutex>
#include <string>

#include "content/view_frame.h"
#include "core/main_window.h"
#include "core/resource_module.h"
#include "core/splash_worker.h"
#include "platform/gdi/icon.h"
#include "platform/user/styles.h"
#include "platform/user/system_colors.h"
#include "platform/user/window_class.h"
#include "resources/resource_ids.h"
#include "support/format_string.h"
#include "support/module_lock.h"

namespace user = platform::user;

namespace {

struct ClassNames {
    std::string main, client, splash;
};

const ClassNames& names() {
    static const ClassNames generated = [] {
        // With %p each name reads as its prefix followed by this copy's address of
        // RegisterWindowClasses, and the static is built only once, on first use.
        const void* self = reinterpret_cast<const void*>(&RegisterWindowClasses);
        return ClassNames{FormatString("OvDashport:%p", self), FormatString("OvClient:%p", self),
                          FormatString("OvSplash:%p", self)};
    }();
    return generated;
}

HBRUSH windowColourBackground() {
    // The window system takes a system colour index plus one, cast to a brush, as that colour's
    // background.
    return reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(COLOR_WINDOW + 1));
}

constexpr UINT kClientClassStyle = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;

bool registerOne(const std::string& name, WNDPROC proc, UINT style, bool withIcons) {
    // The name belongs to this copy of the component: a class of that name is ours.
    if (user::classInfo(name)) return true;
    user::WindowClass windowClass;
    windowClass.className = name;
    windowClass.windowProc = proc;
    windowClass.style = style;
    windowClass.background = windowColourBackground();
    if (withIcons) {
        windowClass.icon = platform::gdi::loadIcon(ResourceModule(), IDR_MAINFRAME, 32);
        windowClass.smallIcon = platform::gdi::loadIcon(ResourceModule(), IDR_MAINFRAME, 16);
    }
    if (user::registerClass(windowClass) != 0) return true;
    // No class owns the icons loaded above, so they are released here when registration fails.
    platform::gdi::destroyIcon(windowClass.icon);
    platform::gdi::destroyIcon(windowClass.smallIcon);
    return false;
}

void unregisterOne(const std::string& name) {
    auto info = user::classInfo(name);
    // The icons are read before unregistering and freed only if it succeeded, so a class that
    // still has windows keeps them.
    if (!info || !user::unregisterClass(name)) return;
    platform::gdi::destroyIcon(info->icon);
    platform::gdi::destroyIcon(info->smallIcon);
}

}  // namespace

// The && stops at the first class that fails, and the classes registered before it stay
// registered.
bool RegisterWindowClasses() {
    std::lock_guard guard(ModuleLock());
    return registerOne(names().main, MainWindow::WindowProc, 0, true) &&
           registerOne(names().client, ViewFrame::WindowProc, kClientClassStyle, false) &&
           registerOne(names().splash, SplashWorker::WindowProc, kClientClassStyle, false);
}

void UnregisterWindowClasses() {
    std::lock_guard guard(ModuleLock());
    for (const std::string* name : {&names().main, &names().client, &names().splash})
        unregisterOne(*name);
}

const char* MainWindowClass() { return names().main.c_str(); }
const char* ClientWindowClass() { return names().client.c_str(); }
const char* SplashWindowClass() { return names().splash.c_str(); }
