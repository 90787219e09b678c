#include "content/browser_window.h"

#include "platform/browser/browser.h"
#include "platform/gdi/types.h"
#include "platform/user/window.h"

namespace browser = platform::browser;

HWND CreateBrowserWindow(HWND parent, const std::string& name, const std::string& address,
                         DWORD style, const RECT& rect, IDispatch* external) {
    HWND made = platform::user::createWindow(0, browser::kBrowserClassName, address, style,
                                             rect.left, rect.top, platform::gdi::rectWidth(rect),
                                             platform::gdi::rectHeight(rect), parent, nullptr);
    if (!made) return nullptr;
    browser::setControlName(made, name);
    // The page may call its external object as soon as it runs: it is there before the load.
    browser::setExternal(made, external);
    browser::navigate(made, address);
    return made;
}
