#pragma once
// The browser controls on the screen: each control is a WebKitGTK web view put into its
// top-level window's container, above the window's raster, at the control's place.
//
// The page's window.external is a script object injected into every frame at document start:
// each method call posts {frame, method, args} to the native side, which calls the control's
// external object by name through IDispatch (strings as texts, numbers as integers). The page
// gets no result back. OnLoad(frame, elements) keeps the frame's element collection on the
// script side, on the top window by frame name; the host gets a collection that names the
// frame (frame_elements.h), and replacing an element's inner HTML runs a script against the
// kept collection. A named frame navigates through window.open(url, frame) in the page.

#include <memory>

#include "platform/browser/backend.h"

namespace platform::browser {

// The backend for the GTK display; null when the display is not open.
std::shared_ptr<Backend> makeWebKitBackend();

}  // namespace platform::browser
