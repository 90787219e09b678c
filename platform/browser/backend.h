#pragma once
// What renders the browser controls. The control itself keeps its record (external object,
// navigations, inner HTML set on elements); a backend does the rest. The default backend does
// nothing more, so a control only records: that is the backend of tests and scripted runs.
// On the screen, the WebKitGTK backend renders each control as a web view.

#include <memory>
#include <string>

#include "platform/user/types.h"

namespace platform::browser {

struct Navigation;

struct SectionWrite {
    std::string frame;    // the name under which the frame reported itself loaded
    std::string element;  // the element's name or id in that frame
    std::string html;
};

class Backend {
public:
    virtual ~Backend() = default;
    // The control's window exists and has its size; it goes with `detach`.
    virtual void attach(HWND) {}
    virtual void detach(HWND) {}
    // The control moved, was resized, shown or hidden.
    virtual void place(HWND) {}
    virtual void navigate(HWND, const Navigation&) {}
    virtual void setInnerHtml(HWND, const SectionWrite&) {}
    virtual bool busy(HWND) { return false; }
    virtual void stop(HWND) {}
};

// Controls made from now on use `backend` (null: the recording one). Controls that exist keep
// the backend they were made with until they go, so call this before making windows.
void useBackend(std::shared_ptr<Backend> backend);
std::shared_ptr<Backend> currentBackend();

}  // namespace platform::browser
