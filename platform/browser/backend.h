#pragma once
// What renders the browser controls. The control itself keeps its record (external object,
// navigations, inner HTML set on elements); a backend does the rest. The default backend does
// nothing more, so a control only records: that is the backend of tests and scripted runs.
// On the screen, the WebKitGTK backend renders each control as a web view.

#include <functional>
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
    // Whether pages are really loaded and shown (not only recorded).
    virtual bool rendersPages() const { return false; }
    // The control's window exists and has its size; it goes with `detach`.
    virtual void attach(HWND) {}
    virtual void detach(HWND) {}
    // The control moved, was resized, shown or hidden.
    virtual void place(HWND) {}
    virtual void navigate(HWND, const Navigation&) {}
    virtual void setInnerHtml(HWND, const SectionWrite&) {}
    // A keyboard or mouse message of the host's thread, offered to the page before the host
    // handles it (WM_FORWARDMSG), so that the page's accelerators work; true when it took it.
    virtual bool forward(HWND, const MSG&) { return false; }
    virtual bool busy(HWND) { return false; }
    virtual void stop(HWND) {}
    // Runs `script` in the page's top frame; `done` gets whether it ran and its value as text,
    // later or at once. A page that is not rendered runs nothing.
    using ScriptDone = std::function<void(bool ran, const std::string& value)>;
    virtual void runScript(HWND, const std::string&, ScriptDone done) { done(false, {}); }
};

// Controls made from now on use `backend`; null lets the display decide: the screen's backend
// (WebKitGTK) while a display that renders pages is open, else the recording one. Controls that
// exist keep the backend they were made with until they go.
void useBackend(std::shared_ptr<Backend> backend);
std::shared_ptr<Backend> currentBackend();

// A display that renders pages (the GTK display) names how its backend is made, when it opens;
// the backend is made when the first control needs it. Null: pages are recorded, not rendered.
void setScreenBackendFactory(std::function<std::shared_ptr<Backend>()> factory);

}  // namespace platform::browser
