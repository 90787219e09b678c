/*
 * Registers the built-in window classes once per process, on the first call to
 * registerBuiltInClasses. That first call is made while the library loads. Each class gets
 * CS_GLOBALCLASS on top of its own styles.
 */
#include "platform/user/controls/builtin_classes.h"

#include "platform/user/controls/button.h"
#include "platform/user/controls/static_control.h"
#include "platform/user/controls/status_bar.h"
#include "platform/user/styles.h"
#include "platform/user/system_colors.h"
#include "platform/user/window_class.h"

namespace platform::user::detail {
namespace {

HBRUSH colorBackground(int index) {
    // A system colour index plus one, stored as a brush handle, so even index 0 does not become a
    // null brush.
    return reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(index + 1));
}

bool add(const char* name, WNDPROC proc, UINT style, int windowBytes = 0,
         HBRUSH background = nullptr) {
    WindowClass windowClass;
    windowClass.className = name;
    windowClass.windowProc = proc;
    windowClass.style = style | CS_GLOBALCLASS;
    windowClass.windowExtra = windowBytes;
    windowClass.background = background;
    return registerClass(windowClass) != 0;
}

}  // namespace

bool registerBuiltInClasses() {
    // The lambda runs only once. Each add stands before "&& all", so every class is still tried
    // after one fails, and the result is true only if all succeed.
    static const bool registered = [] {
        bool all = add(WC_BUTTON, buttonProc, CS_DBLCLKS | CS_PARENTDC | CS_HREDRAW | CS_VREDRAW);
        all = add(WC_STATIC, staticProc, CS_DBLCLKS | CS_PARENTDC) && all;
        all = add(STATUSCLASSNAME, statusBarProc, CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW) && all;
        all = add(kTooltipClassName, tooltipProc, CS_DBLCLKS | CS_SAVEBITS, tooltipWindowBytes()) &&
              all;
        all =
            add(kMenuClassName, menuPopupProc, CS_DBLCLKS | CS_SAVEBITS, menuPopupWindowBytes()) &&
            all;
        all = add(kMessageBoxClassName, messageBoxProc, CS_SAVEBITS, messageBoxWindowBytes(),
                  colorBackground(COLOR_3DFACE)) &&
              all;
        return all;
    }();
    return registered;
}

namespace {

// As the platform library loads.
[[maybe_unused]] const bool registeredAtLoad = registerBuiltInClasses();

}  // namespace
}  // namespace platform::user::detail
