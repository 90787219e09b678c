/*
 * Implements ScreenShot, a copy of the root window's pixels as 0xRRGGBB words with bounds-checked
 * lookup, counting and PNG output, and XScreen, one Xlib connection that fakes pointer and key
 * input through XTest and reads the window tree and the root image. Every XScreen call uses
 * display_ without a null check, so open must succeed first. Each input method ends with XSync, so
 * the server has handled the fake events before the caller looks at the screen. shot gives an
 * empty ScreenShot when the root cannot be read.
 */
#include "tests/onscreen/x_screen.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <cairo.h>

ScreenShot::ScreenShot(int width, int height, std::vector<uint32_t> pixels)
    : width_(width), height_(height), pixels_(std::move(pixels)) {}

uint32_t ScreenShot::at(int x, int y) const {
    // shot masks every pixel to 24 bits, so this value never equals one; count therefore finds no
    // match outside the screen, and an area at x = 1020 with width 10 on a 1024-wide screen counts
    // only 4 columns.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0xFFFFFFFF;
    return pixels_[static_cast<size_t>(y) * width_ + x];
}

int ScreenShot::count(const ScreenRect& area, uint32_t rgb) const {
    int found = 0;
    for (int y = area.y; y < area.y + area.height; ++y)
        for (int x = area.x; x < area.x + area.width; ++x) found += at(x, y) == rgb;
    return found;
}

bool ScreenShot::writePng(const std::string& path) const {
    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width_, height_);
    // The flush before writing into the data directly and the mark_dirty after it are what cairo
    // requires for direct pixel access.
    cairo_surface_flush(image);
    unsigned char* data = cairo_image_surface_get_data(image);
    const int stride = cairo_image_surface_get_stride(image);
    for (int y = 0; y < height_; ++y) {
        // The stride can be wider than width * 4, so each row is addressed by the stride.
        auto* row = reinterpret_cast<uint32_t*>(data + static_cast<ptrdiff_t>(y) * stride);
        for (int x = 0; x < width_; ++x) row[x] = at(x, y);
    }
    cairo_surface_mark_dirty(image);
    const bool written = cairo_surface_write_to_png(image, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(image);
    return written;
}

namespace {

// Windows come and go while they are looked at; a request about one that has just gone fails
// and is passed over instead of ending the process, as Xlib's own handler would.
int ignoreError(Display*, XErrorEvent*) { return 0; }

}  // namespace

XScreen::~XScreen() {
    if (display_ != nullptr) XCloseDisplay(display_);
}

bool XScreen::open(const std::string& display) {
    display_ = XOpenDisplay(display.c_str());
    if (display_ == nullptr) return false;
    // The handler is process-wide and applies to every Xlib connection, not only this one.
    XSetErrorHandler(ignoreError);
    int event = 0, error = 0, major = 0, minor = 0;
    // Fails when XTest is missing; the connection stays open and the destructor closes it.
    return XTestQueryExtension(display_, &event, &error, &major, &minor);
}

void XScreen::moveTo(int x, int y) {
    // With screen -1, XTest moves the pointer on its current screen, in absolute root coordinates.
    XTestFakeMotionEvent(display_, -1, x, y, CurrentTime);
    XSync(display_, False);
}

void XScreen::click(int x, int y) {
    moveTo(x, y);
    XTestFakeButtonEvent(display_, 1, True, CurrentTime);
    XTestFakeButtonEvent(display_, 1, False, CurrentTime);
    XSync(display_, False);
}

void XScreen::pressKey(unsigned long keysym) {
    const KeyCode code = XKeysymToKeycode(display_, keysym);
    XTestFakeKeyEvent(display_, code, True, CurrentTime);
    XTestFakeKeyEvent(display_, code, False, CurrentTime);
    XSync(display_, False);
}

std::vector<ScreenRect> XScreen::shownWindows() {
    std::vector<ScreenRect> shown;
    Window root = DefaultRootWindow(display_), parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    // XQueryTree returns the children in stacking order, bottom to top, so the last visible one is
    // the topmost; secondWindow relies on this.
    if (!XQueryTree(display_, root, &root, &parent, &children, &count)) return shown;
    for (unsigned int i = 0; i < count; ++i) {
        XWindowAttributes attributes;
        if (XGetWindowAttributes(display_, children[i], &attributes) &&
            attributes.map_state == IsViewable && attributes.c_class == InputOutput) {
            shown.push_back({attributes.x, attributes.y, attributes.width, attributes.height});
        }
    }
    if (children != nullptr) XFree(children);
    return shown;
}

ScreenShot XScreen::shot() {
    const Window root = DefaultRootWindow(display_);
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display_, root, &attributes)) return {};
    XImage* image =
        XGetImage(display_, root, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
    if (image == nullptr) return {};
    std::vector<uint32_t> pixels(static_cast<size_t>(attributes.width) * attributes.height);
    // A TrueColor screen of 24 bits: red, green and blue masks as Xvfb sets them.
    for (int y = 0; y < attributes.height; ++y)
        for (int x = 0; x < attributes.width; ++x)
            pixels[static_cast<size_t>(y) * attributes.width + x] =
                static_cast<uint32_t>(XGetPixel(image, x, y) & 0xFFFFFF);
    XDestroyImage(image);
    return {attributes.width, attributes.height, std::move(pixels)};
}
