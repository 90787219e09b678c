/*
 * Serves the headless screen: HeadlessDisplay ignores each notice, writePng and pixel read a
 * top-level window's cairo raster after flushing it, and the input helpers turn client points into
 * screen points and inject them into the window system, which routes them as real input.
 */
#include "platform/display/headless.h"

#include "platform/user/input.h"
#include "platform/user/keys.h"
#include "platform/user/mouse.h"
#include "platform/user/paint.h"
#include "platform/user/window.h"
#include "platform/user/window_pos.h"

namespace platform::display {

// The rasters live with the windows; the headless screen has nothing to copy or show.
void HeadlessDisplay::windowCreated(HWND) {}
void HeadlessDisplay::windowDestroyed(HWND) {}
void HeadlessDisplay::windowPlaced(HWND, const RECT&) {}
void HeadlessDisplay::windowShown(HWND, bool) {}
void HeadlessDisplay::present(HWND, const RECT&) {}

namespace headless {

// Only a top-level window has a raster, so a child yields null here and the call fails before the
// path is touched.
bool writePng(HWND hwnd, const std::string& path, std::string* error) {
    cairo_surface_t* raster = user::windowRaster(hwnd);
    if (raster == nullptr) {
        if (error != nullptr) *error = "not a top-level window";
        return false;
    }
    // Flushing first makes pending cairo drawing reach the memory that the PNG is written from.
    cairo_surface_flush(raster);
    cairo_status_t status = cairo_surface_write_to_png(raster, path.c_str());
    if (status != CAIRO_STATUS_SUCCESS) {
        // A failed write, such as one into a missing folder, reports cairo's text for the status.
        if (error != nullptr) *error = cairo_status_to_string(status);
        return false;
    }
    return true;
}

COLORREF pixel(HWND hwnd, int x, int y) {
    POINT origin{};
    if (!user::clientOriginInRaster(hwnd, &origin)) return CLR_INVALID;
    // Child windows paint into their root's raster, so the pixel is read there at the client
    // origin plus (x, y); with a 1-pixel border the origin is (1, 1), and client (4, 4) reads
    // raster (5, 5).
    cairo_surface_t* raster = user::windowRaster(user::getAncestor(hwnd, GA_ROOT));
    if (raster == nullptr) return CLR_INVALID;
    const int px = gdi::addCoordinates(origin.x, x);
    const int py = gdi::addCoordinates(origin.y, y);
    if (px < 0 || py < 0 || px >= cairo_image_surface_get_width(raster) ||
        py >= cairo_image_surface_get_height(raster)) {
        return CLR_INVALID;
    }
    cairo_surface_flush(raster);
    const unsigned char* row =
        cairo_image_surface_get_data(raster) + py * cairo_image_surface_get_stride(raster);
    // The pixel is read as a 32-bit word with red in bits 16–23, green in 8–15 and blue in 0–7;
    // the top byte is dropped.
    const uint32_t value = reinterpret_cast<const uint32_t*>(row)[px];
    return RGB(static_cast<BYTE>(value >> 16), static_cast<BYTE>(value >> 8),
               static_cast<BYTE>(value));
}

namespace {

POINT toScreen(HWND hwnd, POINT client) {
    user::clientToScreen(hwnd, &client);
    return client;
}

}  // namespace

void mouseMove(POINT screen) { user::injectMouseMove(screen); }

void mouseMove(HWND hwnd, POINT client) { user::injectMouseMove(toScreen(hwnd, client)); }

void mouseDown(HWND hwnd, POINT client, user::MouseButton button) {
    user::injectMouseButton(button, true, toScreen(hwnd, client));
}

void mouseUp(HWND hwnd, POINT client, user::MouseButton button) {
    user::injectMouseButton(button, false, toScreen(hwnd, client));
}

void click(HWND hwnd, POINT client, user::MouseButton button) {
    const POINT screen = toScreen(hwnd, client);
    user::injectMouseButton(button, true, screen);
    user::injectMouseButton(button, false, screen);
}

void keyDown(int vk) { user::injectKey(vk, true); }

void keyUp(int vk) { user::injectKey(vk, false); }

// The modifier goes down first and comes up last, so it is held for the whole press.
void keyPress(int vk, int modifier) {
    if (modifier != 0) user::injectKey(modifier, true);
    user::injectKey(vk, true);
    user::injectKey(vk, false);
    if (modifier != 0) user::injectKey(modifier, false);
}

}  // namespace headless
}  // namespace platform::display
