/*
 * Makes, places, hides and destroys the key-visual browser control. Create makes the callback
 * first and hands it to the control as its external object. Place sizes the control to the picture
 * height but reports kHeight, so the band leaves the 25-pixel strip free below it. Destroy drops
 * the window before it releases the callback.
 */
#include "content/key_visual_view.h"

#include "content/browser_window.h"
#include "platform/user/window.h"
#include "platform/user/window_pos.h"
#include "support/folders.h"

namespace user = platform::user;

namespace {

// The key visual belongs to the standard skin, whichever skin the layout comes from.
std::string KeyVisualUrl() { return "file://" + GetUiDataDir() + "standard/keyvisual.htm"; }

}  // namespace

bool KeyVisualView::Create(HWND parent, HWND mainWindow, platform::ModuleCounter& module) {
    // Without a callback no control is made, so Window() stays null and a later Place returns 0.
    callback_ = KeyvisualCallback::Make(module, mainWindow);
    if (!callback_) return false;
    const RECT rect{0, 0, 0, 0};
    // Made hidden with an empty rectangle; Place gives it its size and shows it.
    window_ = CreateBrowserWindow(parent, "keyvisual", KeyVisualUrl(), kViewStyle & ~WS_VISIBLE,
                                  rect, static_cast<IKeyvisualCallback*>(callback_.get()));
    return window_ != nullptr;
}

void KeyVisualView::Destroy() {
    if (user::isWindow(window_)) user::destroyWindow(window_);
    window_ = nullptr;
    callback_.reset();
}

int KeyVisualView::Place(int y, int width) {
    if (!window_) return 0;
    user::setWindowPos(window_, nullptr, 0, y, width, kPictureHeight,
                       SWP_NOZORDER | SWP_SHOWWINDOW);
    return kHeight;
}

void KeyVisualView::Hide() {
    if (window_) user::showWindow(window_, SW_HIDE);
}
