#pragma once
// The browser control: a child window class that hosts a web page. The page reaches its host
// through the external object (`window.external`); the host navigates the page or one of its
// named frames.
//
// Until a rendering backend is attached, the control keeps what a page would see and do:
// its external object and the navigations asked of it, in order. Nothing is loaded, so no
// page calls its external object by itself; tests and the scripted kernel call it as the page
// would.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/com/com_ptr.h"
#include "platform/com/dispatch.h"
#include "platform/com/guid.h"
#include "platform/user/types.h"

namespace platform::browser {

inline constexpr const char* kBrowserClassName = "AtlAxWin";

// The element collection that a loaded frame reports about itself.
inline constexpr IID IID_IHTMLElementCollection =
    makeGuid(0x3050F21F, 0x98B5, 0x11CF, {0xBB, 0x82, 0x00, 0xAA, 0x00, 0xBD, 0xCE, 0x0B});

// Navigation flags.
inline constexpr uint32_t kNavOpenInNewWindow = 0x1;
inline constexpr uint32_t kNavNoHistory = 0x2;
inline constexpr uint32_t kNavNoReadFromCache = 0x4;
inline constexpr uint32_t kNavNoWriteToCache = 0x8;

struct Navigation {
    std::string url;
    uint32_t flags = 0;
    std::string targetFrame;  // empty: the page itself
};

// Registers the window class once per process; true when it is registered.
bool registerBrowserClass();

// The page's external object; the control holds a reference until it is replaced or the
// window goes. False when `browser` is no browser control.
bool setExternal(HWND browser, IDispatch* external);
ComPtr<IDispatch> external(HWND browser);

// Asks the control to load `url` (into `targetFrame` when not empty). False when `browser` is
// no browser control or the address is empty.
bool navigate(HWND browser, std::string_view url, uint32_t flags = 0,
              std::string_view targetFrame = {});
// Every navigation asked of the control, oldest first.
std::vector<Navigation> navigations(HWND browser);

bool isBrowser(HWND window);
// The first browser control among the descendants of `ancestor`, depth-first in z-order; null
// when there is none.
HWND findBrowser(HWND ancestor);

}  // namespace platform::browser
