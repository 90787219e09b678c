// The main window's message table and its handlers.

#include <algorithm>

#include "core/main_window.h"
#include "core/posted_text.h"
#include "core/window_messages.h"
#include "platform/strings/bstr.h"
#include "platform/user/controls/menu.h"
#include "platform/user/messaging.h"
#include "platform/user/window.h"
#include "platform/user/window_pos.h"
#include "resources/resource_ids.h"

namespace user = platform::user;

namespace {

// Multi-line tool tips: wrapped at this width.
constexpr LPARAM kToolTipWidth = 300;

}  // namespace

// WM_NCCREATE carries the object pointer given at creation; storing it in the window's user data
// lets every later message find its object, and the handle is recorded here before any other
// message arrives.
LRESULT MainWindow::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* self =
            static_cast<MainWindow*>(reinterpret_cast<const CREATESTRUCT*>(lParam)->lpCreateParams);
        user::setWindowLong(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
        if (self) self->hwnd_ = hwnd;
    }
    auto* self = reinterpret_cast<MainWindow*>(user::getWindowLong(hwnd, GWLP_USERDATA));
    // Messages that come before the pointer is stored, or after WM_NCDESTROY clears it, go
    // straight to the default procedure.
    if (!self) return user::defWindowProc(hwnd, message, wParam, lParam);
    const LRESULT result = self->HandleMessage(message, wParam, lParam);
    // The slot is cleared only after the object has handled WM_NCDESTROY itself, so nothing sent
    // to the handle later can reach the object.
    if (message == WM_NCDESTROY) {
        // The menu bar goes with its window.
        user::destroyMenu(user::getMenu(hwnd));
        user::setWindowLong(hwnd, GWLP_USERDATA, 0);
    }
    return result;
}

LRESULT MainWindow::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    // The window's own table comes first; anything it declines, such as another timer or
    // WM_ACTIVATE, goes on down the chain in HandleOtherMessage.
    if (HandleOwnMessage(message, wParam, lParam, result)) return result;
    return HandleOtherMessage(message, wParam, lParam);
}

bool MainWindow::HandleOwnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    // Handlers that give no value answer 0; only kMayConnectMessage sets a result.
    result = 0;
    switch (message) {
        case WM_CREATE:
            OnCreate();
            return true;
        case WM_DESTROY:
            OnDestroy();
            return true;
        case WM_COMMAND:
            commandRouter_.Route(wParam, lParam);
            return true;
        case kMainViewLoadedMessage:
            OnLayoutReady();
            return true;
        case kFrameLoadedMessage:
            OnFrameLoaded(wParam);
            return true;
        case kFrameUnloadedMessage:
            OnFrameUnloaded(wParam);
            return true;
        case kOpenBrowserMessage:
            OnOpenBrowser(wParam);
            return true;
        case kUpdateCheckReadyMessage:
            OnUpdateCheckReady();
            return true;
        case kRequestEndMessage:
            RequestEnd();
            return true;
        case kMayConnectMessage:
            result = MayConnect();
            return true;
        case kAutoDialerStateMessage:
            menuBuilder_.ApplyAutoDialerState(static_cast<HRESULT>(wParam));
            return true;
        // This is taken and answered 0, so the menu skin, the content parts and the default
        // procedure never see it.
        case WM_MENUSELECT:
            return true;
        case WM_TIMER:
            // Timers other than the clock are left to the chain in HandleOtherMessage.
            if (wParam != kClockTimer) return false;
            OnClockTick();
            return true;
        case WM_SYSCOMMAND:
            // Only SC_CLOSE is taken; every other system command falls through to the default
            // handling, so moving and minimizing still work.
            return OnSysCommand(wParam);
        case WM_MOVE:
            // While the layout loads, the window sits off-screen, so moves before then are not
            // stored as its place.
            if (layoutReady_) StorePosition();
            return true;
        case WM_ACTIVATE:
            // A click activation lets the window come forward again; otherwise OnFrameLoaded sends
            // it to the bottom of the z-order.
            if (LOWORD(wParam) == WA_CLICKACTIVE) foreground_ = true;
            // The default handling still gives the window the focus.
            return false;
        case WM_ACTIVATEAPP:
            OnActivateApp(wParam != 0);
            return true;
        case WM_NOTIFY:
            return OnNotify(lParam);
        default:
            return false;
    }
}

LRESULT MainWindow::HandleOtherMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    // The menu skin, the teaser and the notifications each get a chance to claim the message, in
    // that order; commandStates_ sees every message left over but never claims one.
    if (menuSkin_.HandleMessage(hwnd_, message, wParam, lParam, result)) return result;
    if (teaser_->HandleMessage(hwnd_, message, wParam, lParam, result)) return result;
    if (notifications_->HandleMessage(hwnd_, message, wParam, lParam, result)) return result;
    commandStates_.HandleMessage(message, wParam);
    if (message == WM_SIZE) {
        UpdateLayout();
        return 0;
    }
    return user::defWindowProc(hwnd_, message, wParam, lParam);
}

// The view frame gets the full client width and the height left above the status bar. For example,
// an 800 by 600 client area with a 24-pixel bar gives a frame of 800 by 576 at 0,0; a client area
// shorter than the bar gives a height of 0, not a negative one.
void MainWindow::UpdateLayout() {
    statusBar_.ParentResized();
    RECT client{};
    user::getClientRect(hwnd_, &client);
    client.bottom -= statusBar_.Height();
    if (HWND frame = viewFrame_.Window()) {
        user::setWindowPos(frame, nullptr, 0, 0, client.right, std::max<LONG>(client.bottom, 0),
                           SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void MainWindow::OnFrameLoaded(WPARAM text) {
    // When no text comes with the notice, both parts get an empty frame name.
    auto name = TakePostedText(text);
    const std::string frame = name ? *name : std::string();
    notifications_->FrameLoaded(frame);
    teaser_->FrameLoaded(frame);
    // A window that may not come forward is pushed to the bottom without activation each time a
    // frame loads.
    if (!foreground_) {
        user::setWindowPos(hwnd_, HWND_BOTTOM, 0, 0, 0, 0,
                           SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
}

void MainWindow::OnFrameUnloaded(WPARAM text) {
    auto name = TakePostedText(text);
    notifications_->FrameUnloaded(name ? *name : std::string());
}

void MainWindow::OnOpenBrowser(WPARAM text) {
    auto address = TakePostedText(text);
    // Without a kernel the address is dropped; otherwise the kernel starts "Browser" with the
    // address as its arguments.
    if (!host_.kernel) return;
    platform::Bstr application("Browser");
    platform::Bstr arguments(address ? *address : std::string());
    host_.kernel->StartApplication(application.get(), arguments.get());
}

void MainWindow::OnUpdateCheckReady() {
    // An unchanged stamp leaves the command's state as it is.
    if (infoPage_->StampChanged()) commandStates_.Enable(ID_SHOW_INFO_PAGE, true);
}

LRESULT MainWindow::MayConnect() {
    // The answer is 1 only when the window is not online, a kernel exists, and the kernel's
    // QueryState reports 1.
    if (onlineState_ == EGUI_ONLINE || !host_.kernel) return 0;
    return host_.kernel->QueryState() == 1 ? 1 : 0;
}

void MainWindow::OnActivateApp(bool activated) {
    // Inactive with the automatic hang-up armed, the notifications let go of their news.
    notifications_->SetActive(activated || !idle_.Armed());
    foreground_ = activated;
    if (activated && onlineState_ == EGUI_ONLINE) {
        platform::Variant zero(0);
        NotifyKernel(kNotifyActivatedOnline, zero.get());
    }
}

bool MainWindow::OnSysCommand(WPARAM command) {
    // The system uses the low four bits of the command, so they are masked off before the
    // comparison.
    if ((command & 0xFFF0) != SC_CLOSE) return false;
    // The kernel decides whether the component ends; the window stays.
    RequestEnd();
    return true;
}

bool MainWindow::OnNotify(LPARAM header) {
    const auto* notification = reinterpret_cast<const NMHDR*>(header);
    // Setting a maximum width makes the tool tip wrap its text onto several lines at 300 pixels.
    if (!notification || notification->code != TTN_GETDISPINFO) return false;
    user::sendMessage(notification->hwndFrom, TTM_SETMAXTIPWIDTH, 0, kToolTipWidth);
    return true;
}
