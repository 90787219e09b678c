#pragma once
// The screen, as the window system sees it: it is told about top-level windows and shows their
// rasters (paint.h). Two kinds exist: headless (rasters stay in memory, input is synthetic)
// and GTK (gtk_display.h). Calls come from the thread that changed the window, with no window
// system lock held; an implementation must be thread-safe.

#include <memory>

#include "platform/user/types.h"

namespace platform::display {

class Display {
public:
    virtual ~Display() = default;

    virtual void windowCreated(HWND hwnd) = 0;
    virtual void windowDestroyed(HWND hwnd) = 0;
    // Moved or resized; the window rectangle on the screen.
    virtual void windowPlaced(HWND hwnd, const RECT& rect) = 0;
    virtual void windowShown(HWND hwnd, bool visible) = 0;
    // Pixels of the window's raster changed within `area` (raster coordinates).
    virtual void present(HWND hwnd, const RECT& area) = 0;

    // A modal loop of the window system found nothing to do: waits on the calling thread until
    // a message may have come, keeping the screen alive meanwhile. False when none can come
    // (a headless screen has nobody to give input) and the loop should end.
    virtual bool waitInModalLoop() { return false; }
};

// The display in use: the headless one unless another was installed.
std::shared_ptr<Display> current();
// Installs a display for the process; null puts a fresh headless one back.
void install(std::shared_ptr<Display> display);

}  // namespace platform::display
