/*
 * Owns the start window. Create makes it off screen; OnCreate builds the menu skin, status bar,
 * view frame, menus and message hook; OnLayoutReady moves the window to its stored or centred
 * place and shows it; OnDestroy takes all of that down and gives back the kernel's objects. A
 * process-wide pointer and hook handle let the static message hook pass the host loop's keyboard
 * and mouse messages to the window. The window tries its Ctrl shortcuts first, then its
 * accelerators, then the view frame. The component's module stays locked from OnCreate to
 * OnDestroy.
 */
#include "core/main_window.h"

#include <atomic>

#include "core/keyboard_shortcuts.h"
#include "core/resource_module.h"
#include "core/user_values.h"
#include "core/window_classes.h"
#include "core/window_messages.h"
#include "core/window_position.h"
#include "platform/strings/bstr.h"
#include "platform/system/clock.h"
#include "platform/system/named_event.h"
#include "platform/user/controls/menu.h"
#include "platform/user/desktop.h"
#include "platform/user/focus.h"
#include "platform/user/keyboard.h"
#include "platform/user/messaging.h"
#include "platform/user/timers.h"
#include "platform/user/window.h"
#include "platform/user/window_pos.h"
#include "resources/resource_ids.h"
#include "support/skin_files.h"
#include "support/texts.h"
#include "support/trace_channel.h"

namespace user = platform::user;

namespace {

// Caption, system menu and minimise box: a window the user cannot resize.
constexpr DWORD kMainStyle = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
constexpr DWORD kMainExStyle = WS_EX_APPWINDOW | WS_EX_WINDOWEDGE;
// Off the desktop until the layout is ready and the window takes its real place.
constexpr RECT kOffScreen{-1000, -1000, -500, -500};

// While the kernel's settings are open it holds this event, and the menu does not offer them.
constexpr const char* kSettingsOpenEvent = "3953EB80-2AA1-11D5-94C6-0050BF555FAC";

// Counts the page's callback object of a window made without the component (in tests).
platform::ModuleCounter windowOnlyObjects;

// The one main window object, for the message hook.
std::atomic<MainWindow*> theMainWindow{nullptr};
// The hook installed last, so that messages are passed on even when no window object is there.
std::atomic<HHOOK> theMessageHook{nullptr};

// Uses the part passed in, or a default-made one when it is null, so each part pointer is non-null
// afterwards.
template <typename Part>
std::unique_ptr<Part> orMade(std::unique_ptr<Part> part) {
    return part ? std::move(part) : std::make_unique<Part>();
}

}  // namespace

MainWindow::MainWindow(platform::ModuleCounter* module, ContentParts parts)
    : teaser_(orMade(std::move(parts.teaser))),
      notifications_(orMade(std::move(parts.notifications))),
      infoPage_(orMade(std::move(parts.infoPage))),
      module_(module) {
    // The object constructed last becomes the hook's target.
    theMainWindow = this;
}

MainWindow::~MainWindow() {
    Destroy();
    // The exchange clears the global only if it still points here, so a newer window's
    // registration stays.
    MainWindow* self = this;
    theMainWindow.compare_exchange_strong(self, nullptr);
}

// isWindow also rejects a handle whose window has already gone.
bool MainWindow::Exists() const { return hwnd_ != nullptr && user::isWindow(hwnd_); }

uint32_t MainWindow::Handle() const { return Exists() ? handleValue(hwnd_) : 0; }

// A second call does nothing. If creation fails, the loaded menu and accelerator table are freed,
// since no window took them over; `this` goes along as the creation data.
bool MainWindow::Create() {
    if (Exists()) return true;
    if (!RegisterWindowClasses()) return false;
    // Missing resources leave the menu bar or the accelerators out.
    HMENU menu = user::loadMenu(ResourceModule(), IDR_MAINFRAME);
    accelerators_ = user::loadAccelerators(ResourceModule(), IDR_MAINFRAME);
    std::string title;
    LoadText(title, IDS_WINDOW_TITLE_INITIAL);
    HWND created =
        user::createWindow(kMainExStyle, MainWindowClass(), title, kMainStyle, kOffScreen.left,
                           kOffScreen.top, kOffScreen.right - kOffScreen.left,
                           kOffScreen.bottom - kOffScreen.top, nullptr, menu, nullptr, this);
    if (created) return true;
    if (user::isMenu(menu)) user::destroyMenu(menu);
    ReleaseAccelerators();
    return false;
}

void MainWindow::Destroy() {
    if (Exists()) user::destroyWindow(hwnd_);
}

void MainWindow::ReleaseAccelerators() {
    if (accelerators_) user::destroyAcceleratorTable(accelerators_);
    accelerators_ = nullptr;
}

// Making the window topmost and then not topmost raises it above the others without leaving it
// always on top. Its size and place come from its current rectangle.
void MainWindow::BringToFront() {
    RECT rect{};
    user::getWindowRect(hwnd_, &rect);
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    user::setWindowPos(hwnd_, HWND_TOPMOST, rect.left, rect.top, width, height, SWP_SHOWWINDOW);
    user::setWindowPos(hwnd_, HWND_NOTOPMOST, rect.left, rect.top, width, height, SWP_SHOWWINDOW);
    user::showWindow(hwnd_, SW_SHOWNORMAL);
    user::setActiveWindow(hwnd_);
}

// Deadlines are tick counts and wrap with unsigned arithmetic. For example, tick 1000 with a
// timeout of 300000 gives 301000. With a timeout of 0 the deadline is set to the current tick.
void MainWindow::RestartIdleDeadline() {
    idle_.deadline = platform::clock::tickCount() + idle_.timeout;
}

// A zero timeout sets the deadline to 0 rather than to the current tick.
void MainWindow::ArmIdleDeadline(uint32_t timeoutMilliseconds) {
    idle_.timeout = timeoutMilliseconds;
    idle_.deadline = timeoutMilliseconds ? platform::clock::tickCount() + timeoutMilliseconds : 0;
}

// The status bar is made before the view frame because the frame gets the client area less the
// bar's height: a 600-pixel client area with a 22-pixel bar leaves 578. Notifications and the
// teaser come last because they take the finished view frame.
void MainWindow::OnCreate() {
    // The component stays loaded while its window lives.
    if (module_) module_->lock();
    SkinFiles& skin = SkinFiles::Instance();
    user::showWindow(hwnd_, SW_SHOW);
    user::setForegroundWindow(hwnd_);
    splash_.Start();

    menuSkin_.Attach(hwnd_, ResourceModule());
    statusBar_.Create(hwnd_);
    RECT client{};
    user::getClientRect(hwnd_, &client);
    const int statusHeight = statusBar_.Height();
    client.bottom -= statusHeight;
    viewFrame_.Create(hwnd_, client, skin.LayoutUrl(), statusHeight, commandTable_,
                      module_ ? *module_ : windowOnlyObjects);

    menuBuilder_.SetWindow(hwnd_);
    menuBuilder_.BuildUserList();
    menuBuilder_.BuildAccessProfiles();
    std::string title;
    if (LoadText(title, IDS_APP_TITLE)) user::setWindowText(hwnd_, title);
    // The info-page command is enabled only when a page exists.
    commandStates_.Enable(ID_SHOW_INFO_PAGE, infoPage_->HasPage());
    UpdateCommandStates();
    // The handle is kept in the object and in the global, so the hook can pass messages on even
    // when no window object is there.
    hook_ = user::setMessageHook(MessageHook);
    theMessageHook = hook_;

    notifications_->Init(hwnd_, viewFrame_);
    teaser_->Init(hwnd_, viewFrame_, host_.accessProfile);
}

// The window is placed, and the kernel told it is shown, only after the layout has loaded. The
// splash stops before the window is brought to the front.
void MainWindow::OnLayoutReady() {
    viewFrame_.LayoutLoaded();
    RECT desktop{};
    user::getClientRect(user::desktopWindow(), &desktop);
    RECT window{};
    user::getWindowRect(hwnd_, &window);

    statusBar_.Layout();
    statusBar_.SetOnline(false);
    layoutReady_ = true;
    RestorePosition(desktop, window);
    user::setTimer(hwnd_, kClockTimer, kClockPeriod);
    platform::Variant zero(0);
    NotifyKernel(kNotifyWindowShown, zero.get());
    splash_.Stop();
    BringToFront();
}

// Teardown mostly reverses OnCreate. Notifications and the teaser shut down while the view frame
// still exists, and the frame goes after the hook and the accelerators.
void MainWindow::OnDestroy() {
    notifications_->Shutdown();
    teaser_->Shutdown();

    layoutReady_ = false;
    user::killTimer(hwnd_, kClockTimer);
    if (hook_) user::removeMessageHook(hook_);
    HHOOK removed = hook_;
    // The global is cleared only if it still holds this window's hook.
    theMessageHook.compare_exchange_strong(removed, nullptr);
    hook_ = nullptr;
    ReleaseAccelerators();
    viewFrame_.Destroy();
    // A window that goes before its layout was ready takes its splash along.
    splash_.Stop();

    TraceChannel("GUIDP_MAIN", "Dashport module shutdown starts");
    // The parts' copies go first, so that each host object is given back in the order below.
    // A window made later starts in the unknown state, so that its kernel's next report counts.
    statusBar_.SetDialer(nullptr);
    menuBuilder_.Detach();
    infoPage_->Attach(nullptr, 0);
    onlineState_ = EGUI_UNK;
    host_.dialer.reset();
    host_.autoDialer.reset();
    host_.settings.reset();
    host_.kernel.reset();

    menuSkin_.Release();
    // The unlock comes last and matches the lock taken in OnCreate.
    if (module_) module_->unlock();
}

// The stored value must be read, convert to a 32-bit integer and unpack to a position that
// IsUsableWindowPosition accepts. Otherwise the window goes to the origin and is then centred on
// the desktop with its current size, without being activated.
void MainWindow::RestorePosition(const RECT& desktop, const RECT& window) {
    platform::Variant stored;
    platform::Variant position;
    HRESULT hr = ReadUserValue(host_.settings.get(), host_.userKey, kWindowPositionValue, stored);
    if (SUCCEEDED(hr)) hr = platform::variantChangeType(position.get(), stored.get(), VT_I4);
    if (SUCCEEDED(hr)) {
        const POINT topLeft = UnpackWindowPosition(position.get().lVal);
        if (IsUsableWindowPosition(topLeft, desktop)) {
            user::setWindowPos(hwnd_, nullptr, topLeft.x, topLeft.y, 0, 0,
                               SWP_NOSIZE | SWP_NOZORDER);
            return;
        }
    }
    user::setWindowPos(hwnd_, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    const SIZE size{window.right - window.left, window.bottom - window.top};
    const POINT centre = CentredWindowPosition(size, desktop);
    user::setWindowPos(hwnd_, nullptr, centre.x, centre.y, 0, 0,
                       SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    user::showWindow(hwnd_, SW_SHOWNORMAL);
}

// Only the top-left corner is stored, packed into one value. Nothing is written when the rectangle
// cannot be read.
void MainWindow::StorePosition() {
    RECT rect{};
    if (!user::getWindowRect(hwnd_, &rect)) return;
    platform::Variant value(PackWindowPosition({rect.left, rect.top}));
    WriteUserValue(host_.settings.get(), host_.userKey, kWindowPositionValue, value.get());
}

// The settings entry is greyed while the kernel's named event exists. The check is made only when
// this is called.
void MainWindow::UpdateCommandStates() {
    commandStates_.Enable(ID_SETTINGS, !platform::system::namedEventExists(kSettingsOpenEvent));
}

// Without a kernel the request goes nowhere.
void MainWindow::RequestEnd() { NotifyKernel(kNotifyEndRequest, platform::Variant().get()); }

void MainWindow::NotifyKernel(int32_t code, const VARIANT& value) {
    if (host_.kernel) host_.kernel->Notify(code, value);
}

// A negative key state means Ctrl is held. A shortcut is posted as WM_COMMAND, so its command runs
// from the window's own queue. Returning true means the message was consumed.
bool MainWindow::PreTranslateMessage(MSG& msg) {
    if (msg.message == WM_KEYDOWN && user::keyState(VK_CONTROL) < 0) {
        if (auto command = ShortcutCommand(msg.wParam)) {
            user::postMessage(hwnd_, WM_COMMAND, MAKEWPARAM(*command, 0), 0);
            return true;
        }
    }
    if (accelerators_ && user::translateAccelerator(hwnd_, accelerators_, &msg)) return true;
    return viewFrame_.PreTranslateMessage(msg);
}

// Only messages that are being removed from the queue are offered, so a message that is merely
// peeked is not handled twice. Without a window object, the global handle still passes the call
// on.
LRESULT MainWindow::MessageHook(int code, WPARAM wParam, LPARAM lParam) {
    MainWindow* self = theMainWindow.load();
    if (!self) return user::callNextHook(theMessageHook.load(), code, wParam, lParam);
    auto* msg = reinterpret_cast<MSG*>(lParam);
    const bool removed = code == HC_ACTION && wParam == PM_REMOVE && msg != nullptr;
    const bool key = removed && msg->message >= WM_KEYFIRST && msg->message <= WM_KEYLAST;
    // Mouse messages too: the layout page is offered both.
    const bool mouse = removed && msg->message >= WM_MOUSEFIRST && msg->message <= WM_MOUSELAST;
    if ((key || mouse) && self->Exists() && self->PreTranslateMessage(*msg)) {
        // Taken: the host's loop gets nothing to do with it.
        msg->message = WM_NULL;
        msg->wParam = 0;
        msg->lParam = 0;
    }
    return user::callNextHook(self->hook_, code, wParam, lParam);
}
