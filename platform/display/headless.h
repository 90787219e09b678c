#pragma once
// The headless display: top-level windows paint into their in-memory rasters and stay there.
// Tests and the scripted host read pixels, write PNG files and hand in synthetic input, which
// the window system routes as real input (see user/input.h).

#include <string>

#include "platform/display/display.h"
#include "platform/user/input.h"
#include "platform/user/types.h"

namespace platform::display {

class HeadlessDisplay : public Display {
public:
    void windowCreated(HWND hwnd) override;
    void windowDestroyed(HWND hwnd) override;
    void windowPlaced(HWND hwnd, const RECT& rect) override;
    void windowShown(HWND hwnd, bool visible) override;
    void present(HWND hwnd, const RECT& area) override;
};

namespace headless {

// A PNG of the whole top-level window (frame included). False, with the reason in `error`,
// for a window that is not top-level or a file that cannot be written.
bool writePng(HWND hwnd, const std::string& path, std::string* error = nullptr);
// The colour at a point of any window's client area, as it is in the raster; CLR_INVALID
// outside the window's raster.
COLORREF pixel(HWND hwnd, int x, int y);

// Mouse input at a screen point, or at a point of a window's client area.
void mouseMove(POINT screen);
void mouseMove(HWND hwnd, POINT client);
void mouseDown(HWND hwnd, POINT client, user::MouseButton button = user::MouseButton::Left);
void mouseUp(HWND hwnd, POINT client, user::MouseButton button = user::MouseButton::Left);
// Press and release at the point.
void click(HWND hwnd, POINT client, user::MouseButton button = user::MouseButton::Left);

void keyDown(int vk);
void keyUp(int vk);
// Down and up, with `modifier` (VK_CONTROL, VK_SHIFT, VK_MENU; 0 for none) held around it.
void keyPress(int vk, int modifier = 0);

}  // namespace headless
}  // namespace platform::display
