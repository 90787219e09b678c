#pragma once
// The browser control: a child window class that hosts a web page. The page reaches its host
// through the external object (`window.external`); the host navigates the page or one of its
// named frames, asks whether it is busy, stops it, and replaces the inner HTML of elements in
// frames that reported themselves loaded.
//
// Every control keeps a record of what was asked of it: navigations and inner HTML, in order,
// kept for the life of the process (also after the control went), so that scripted runs can
// print them. What renders the page is the backend (backend.h).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/browser/backend.h"
#include "platform/browser/html_elements.h"
#include "platform/com/com_ptr.h"
#include "platform/com/dispatch.h"
#include "platform/user/types.h"

namespace platform::browser {

inline constexpr const char* kBrowserClassName = "AtlAxWin";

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

// A record entry with the control it was asked of: controls are numbered 1, 2, ... in the
// order the process made them.
template <typename Entry>
struct ControlRecord {
    int control = 0;
    Entry entry;
};

// The name its host gives a control, for reading records; kept after the control went.
// False when `browser` is no browser control.
bool setControlName(HWND browser, std::string_view name);
// The name of control number `control`; empty when it has none.
std::string controlName(int control);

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
// Every navigation asked of any control, oldest first.
std::vector<ControlRecord<Navigation>> allNavigations();

// Replaces the inner HTML of `element` in the loaded frame `frame`. False when `browser` is no
// browser control.
bool setInnerHtml(HWND browser, std::string_view frame, std::string_view element,
                  std::string_view html);
std::vector<SectionWrite> sectionWrites(HWND browser);
std::vector<ControlRecord<SectionWrite>> allSectionWrites();

// The element collection of the frame `frame` of the control's page, as the page hands it to
// its host when the frame has loaded: every name gives an element whose inner HTML goes to
// setInnerHtml. Null when `browser` is no browser control.
ComPtr<IDispatch> frameElements(HWND browser, std::string_view frame);

// Whether the page is still loading; false for what is no browser control.
bool busy(HWND browser);
// Stops loading. False when `browser` is no browser control.
bool stop(HWND browser);

// Runs a script in the control's page (see Backend::runScript): for tests and tools that look
// into a rendered page. False, without calling `done`, when `browser` is no browser control.
bool runScript(HWND browser, const std::string& script, Backend::ScriptDone done);

bool isBrowser(HWND window);
// The control's number (see ControlRecord); 0 for what is no browser control.
int controlNumber(HWND browser);
// The first browser control among the descendants of `ancestor`, depth-first in z-order; null
// when there is none.
HWND findBrowser(HWND ancestor);
// The same for the control named `name` (setControlName).
HWND findBrowser(HWND ancestor, std::string_view name);

}  // namespace platform::browser
