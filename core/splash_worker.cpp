/*
 * A worker thread shows a splash picture in a pop-up window owned by the desktop. OnThreadStart
 * creates the window at zero size with the worker as its creation parameter. WindowProc stores
 * that pointer at WM_NCCREATE, so WM_CREATE reaches OnCreate, which loads, sizes, centres and
 * shows the picture, and WM_PAINT reaches OnPaint, which copies the bitmap into the client area.
 * OnThreadEnd destroys the window and frees the bitmap; window_ is atomic so that Window() can
 * read it from any thread.
 */
#include "core/splash_worker.h"

#include "core/resource_module.h"
#include "core/window_classes.h"
#include "core/window_position.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/blit.h"
#include "platform/gdi/dc.h"
#include "platform/user/desktop.h"
#include "platform/user/metrics.h"
#include "platform/user/paint.h"
#include "platform/user/window.h"
#include "platform/user/window_pos.h"
#include "resources/resource_ids.h"
#include "support/texts.h"

namespace user = platform::user;
namespace gdi = platform::gdi;

namespace {

// A pop-up with a dialog frame.
constexpr DWORD kSplashStyle = WS_POPUP | WS_DLGFRAME;
constexpr DWORD kSplashExStyle = WS_EX_DLGMODALFRAME;

SplashWorker* workerOf(HWND hwnd) {
    return reinterpret_cast<SplashWorker*>(user::getWindowLong(hwnd, GWLP_USERDATA));
}

}  // namespace

void SplashWorker::OnThreadStart() {
    std::string title;
    LoadText(title, IDS_APP_TITLE);
    // Owned by the desktop: no owner among the component's windows.
    HWND hwnd = user::createWindow(kSplashExStyle, SplashWindowClass(), title, kSplashStyle, 0, 0,
                                   0, 0, user::desktopWindow(), nullptr, nullptr, this);
    // This is set only after createWindow returns, so while WM_CREATE runs Window() still reads
    // null; a failed creation leaves it null.
    window_ = hwnd;
}

void SplashWorker::OnThreadEnd() {
    // exchange lets exactly one caller destroy the window and leaves Window() reading null.
    if (HWND hwnd = window_.exchange(nullptr)) user::destroyWindow(hwnd);
    picture_.reset();
}

void SplashWorker::OnCreate(HWND hwnd) {
    picture_.reset(gdi::loadBitmap(ResourceModule(), IDB_SPLASH));
    // Without the bitmap the window keeps its zero size and is never shown.
    if (!picture_) return;
    const SIZE size = gdi::bitmapSize(picture_.get());
    RECT frame{0, 0, size.cx, size.cy};
    // Grows the rectangle by the frame so that the client area, not the whole window, matches the
    // bitmap.
    user::adjustWindowRect(frame, kSplashStyle, false, kSplashExStyle);
    const SIZE outer{frame.right - frame.left, frame.bottom - frame.top};
    const POINT place = CentredWindowPosition(outer, user::desktopRect());
    user::setWindowPos(hwnd, nullptr, place.x, place.y, outer.cx, outer.cy,
                       SWP_NOZORDER | SWP_NOACTIVATE);
    // Shown without the activation: the main window keeps it, and with it its notion of
    // whether the application is active.
    user::showWindow(hwnd, SW_SHOWNOACTIVATE);
}

void SplashWorker::OnPaint(HWND hwnd) {
    PAINTSTRUCT paint{};
    HDC dc = user::beginPaint(hwnd, &paint);
    if (dc && picture_) {
        gdi::UniqueDC source(gdi::createCompatibleDC(dc));
        gdi::ScopedSelection selected(source.get(), picture_.get());
        const SIZE size = gdi::bitmapSize(picture_.get());
        gdi::bitBlt(dc, 0, 0, size.cx, size.cy, source.get(), 0, 0, SRCCOPY);
    }
    user::endPaint(hwnd, &paint);
}

LRESULT SplashWorker::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // WM_NCCREATE is the first message carrying the CREATESTRUCT; messages before it find no
    // worker and go to defWindowProc, as WM_NCCREATE itself does.
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCT*>(lParam);
        user::setWindowLong(hwnd, GWLP_USERDATA,
                            reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    SplashWorker* worker = workerOf(hwnd);
    if (worker) {
        switch (message) {
            case WM_CREATE:
                worker->OnCreate(hwnd);
                return 0;
            case WM_PAINT:
                worker->OnPaint(hwnd);
                return 0;
            default:
                break;
        }
    }
    return user::defWindowProc(hwnd, message, wParam, lParam);
}
