#include "content/view_frame.h"

#include "core/window_classes.h"
#include "platform/gdi/types.h"
#include "platform/user/metrics.h"
#include "platform/user/window.h"
#include "platform/user/window_pos.h"

namespace user = platform::user;
namespace gdi = platform::gdi;

namespace {

constexpr DWORD kFrameStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;

}  // namespace

bool ViewFrame::Create(HWND parent, const RECT& rect, const std::string& layoutUrl,
                       int extraHeight) {
    extraHeight_ = extraHeight;
    window_ =
        user::createWindow(0, ClientWindowClass(), layoutUrl, kFrameStyle, rect.left, rect.top,
                           gdi::rectWidth(rect), gdi::rectHeight(rect), parent, nullptr);
    return window_ != nullptr;
}

void ViewFrame::Destroy() {
    if (user::isWindow(window_)) user::destroyWindow(window_);
    window_ = nullptr;
}

void ViewFrame::LayoutLoaded() {
    if (!user::isWindow(window_)) return;
    const RECT band = kDefaultBand;
    user::setWindowPos(window_, nullptr, 0, 0, gdi::rectWidth(band), gdi::rectHeight(band),
                       SWP_NOMOVE | SWP_NOZORDER | SWP_SHOWWINDOW);
    HWND main = user::getParent(window_);
    RECT outer = band;
    outer.bottom += extraHeight_;
    user::adjustWindowRect(outer, static_cast<DWORD>(user::getWindowLong(main, GWL_STYLE)),
                           user::getMenu(main) != nullptr,
                           static_cast<DWORD>(user::getWindowLong(main, GWL_EXSTYLE)));
    user::setWindowPos(main, nullptr, 0, 0, gdi::rectWidth(outer), gdi::rectHeight(outer),
                       SWP_NOMOVE | SWP_NOZORDER | SWP_SHOWWINDOW);
}

bool ViewFrame::PreTranslateMessage(MSG&) { return false; }

LRESULT ViewFrame::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return user::defWindowProc(hwnd, message, wParam, lParam);
}
