/*
 * Turns an existing button window into a picture button that shows one of four images, by state:
 * disabled, pressed, hovering or normal. TakeOver subclasses the window, parses its text into an
 * image base name, loads the four images from the library or from bmp files in a folder, and sizes
 * the window to the disabled image. Mouse messages keep the pressed and hovering flags, and mouse
 * capture decides whether a release counts as a click. The first move over a button with drop-down
 * entries opens a DropDownList.
 */
#include "skin/bar_button.h"

#include "platform/gdi/bitmap.h"
#include "platform/gdi/shapes.h"
#include "platform/user/controls/button.h"
#include "platform/user/messaging.h"
#include "platform/user/mouse.h"
#include "platform/user/paint.h"
#include "platform/user/window.h"
#include "platform/user/window_pos.h"
#include "skin/drawing.h"
#include "skin/drop_down_list.h"
#include "support/format_string.h"

namespace gdi = platform::gdi;
namespace user = platform::user;

namespace skin {

namespace {

// Indexed by State value: the image for state 0 ends in "_I", and the image for state 3 ends in
// "_C".
constexpr const char kStateLetters[] = "IAOC";

}  // namespace

BarButton::BarButton() = default;

BarButton::~BarButton() = default;

bool BarButton::TakeOver(HWND hwnd, const platform::Library& library, const std::string& folder) {
    // If any of the four images cannot be loaded, Release is called and TakeOver returns false.
    if (!Subclass(hwnd, true)) return false;
    library_ = &library;
    folder_ = folder;
    text_ = ParseBarButtonText(user::windowText(hwnd));
    if (!LoadImages()) {
        Release();
        return false;
    }
    Resize(0);
    return true;
}

void BarButton::Resize(UINT flags) {
    const SIZE size = BitmapSize(images_[kDisabled].get());
    // When that size is not positive, the window keeps its current size.
    if (size.cx <= 0) return;
    user::setWindowPos(hwnd_, nullptr, 0, 0, size.cx, size.cy,
                       SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | flags);
}

bool BarButton::LoadImages() {
    for (int state = 0; state < kStateCount; ++state) {
        const char letter = kStateLetters[state];
        // With an empty folder the images come from the library by name. Otherwise they come from
        // the file folder + base + "_" + letter + ".bmp", with folder joined without a separator.
        HBITMAP image = folder_.empty()
                            ? gdi::loadBitmap(*library_, text_.imageBase + "_" + letter)
                            : gdi::loadBitmapFile(FormatString("%s%s_%c.bmp", folder_.c_str(),
                                                               text_.imageBase.c_str(), letter));
        images_[state].reset(image);
        // Stops at the first missing image. The slots before it already hold their new images, and
        // this slot now holds null.
        if (!image) return false;
    }
    return true;
}

BarButton::State BarButton::CurrentState() const {
    // Disabled outranks pressed, and pressed outranks hovering.
    if (!user::isWindowEnabled(hwnd_)) return kDisabled;
    if (pressed_) return kPressed;
    if (hovering_) return kHovering;
    return kNormal;
}

void BarButton::SetDropDown(const std::string& entries, bool upwards, HWND commands) {
    entries_ = entries;
    upwards_ = upwards;
    commands_ = commands;
}

HWND BarButton::OpenDropDown() const { return dropDown_ ? dropDown_->Window() : nullptr; }

void BarButton::Paint(HDC dc) {
    // The pictures may change on disk or in the skin while the window shows.
    LoadImages();
    HBITMAP image = images_[CurrentState()].get();
    DrawBitmap(dc, image, 0, 0);
    // The focus rectangle is drawn only on the first paint after focus is gained or lost, and then
    // the flag is cleared.
    if (drawFocusOnce_) {
        const SIZE size = BitmapSize(image);
        gdi::drawFocusRect(dc, {0, 0, size.cx, size.cy});
        drawFocusOnce_ = false;
    }
}

void BarButton::ShowDropDown() {
    if (entries_.empty()) return;
    // The list is created on first use and kept for later openings.
    if (!dropDown_) dropDown_ = std::make_unique<DropDownList>();
    // A child of the top-level window, so that it may reach out of the bar.
    dropDown_->Open(hwnd_, user::getAncestor(hwnd_, GA_ROOT), commands_, SplitFields(entries_, '|'),
                    upwards_);
}

void BarButton::MouseMove(LPARAM lParam) {
    // While the button holds the capture, the pressed look follows whether the pointer is inside
    // the client area, and the button repaints only when that changes.
    if (user::getCapture() == hwnd_) {
        RECT client{};
        user::getClientRect(hwnd_, &client);
        const bool inside = gdi::ptInRect(client, {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        if (inside != pressed_) {
            pressed_ = inside;
            Repaint();
        }
        return;
    }
    // Only the first move after the pointer enters counts: it sets hovering, asks for a leave
    // notice that resets the flag, and opens the drop-down.
    if (hovering_) return;
    hovering_ = true;
    Repaint();
    user::trackMouseLeave(hwnd_);
    ShowDropDown();
}

void BarButton::ButtonUp() {
    if (user::getCapture() != hwnd_) return;
    HWND hwnd = hwnd_;
    if (pressed_) {
        // The click is sent, not posted, so the parent has handled it before capture is released
        // below.
        user::sendMessage(user::getParent(hwnd), WM_COMMAND,
                          MAKEWPARAM(static_cast<WORD>(user::getDlgCtrlID(hwnd)), BN_CLICKED),
                          reinterpret_cast<LPARAM>(hwnd));
    }
    if (user::getCapture() == hwnd) user::releaseCapture();
}

void BarButton::OnWindowGone() { dropDown_.reset(); }

bool BarButton::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    result = 0;
    // OnPressMessage sees every message first and may change pressed_. A message it handles goes
    // no further.
    if (OnPressMessage(message, wParam, lParam, pressed_, result)) return true;
    switch (message) {
        case WM_PAINT:
            PaintWindow(hwnd_, [this](HDC dc) { Paint(dc); });
            return true;
        case WM_ERASEBKGND:
            result = 1;
            return true;
        case WM_MOUSEMOVE:
            MouseMove(lParam);
            return true;
        case WM_MOUSELEAVE:
            hovering_ = false;
            if (dropDown_) dropDown_->PointerLeftButton();
            Repaint();
            return true;
        case WM_LBUTTONUP:
            ButtonUp();
            return true;
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
            drawFocusOnce_ = true;
            Repaint();
            return true;
        case WM_SETTEXT:
            // The previous procedure stores the new text first. The images are then reloaded for
            // the new base name, and the window is resized.
            result = CallPrevious(message, wParam, lParam);
            text_ = ParseBarButtonText(user::windowText(hwnd_));
            LoadImages();
            Resize(0);
            Repaint();
            return true;
        case WM_MOVE:
            // On a move, the button takes its image size and shows itself.
            Resize(SWP_SHOWWINDOW);
            return true;
        default:
            return false;
    }
}

}  // namespace skin
