#include "content/view_frame.h"

#include "core/script_callback.h"
#include "core/window_classes.h"
#include "platform/browser/browser.h"
#include "platform/gdi/types.h"
#include "platform/user/metrics.h"
#include "platform/user/window.h"
#include "platform/user/window_pos.h"

namespace user = platform::user;
namespace gdi = platform::gdi;
namespace browser = platform::browser;

namespace {

constexpr DWORD kFrameStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
constexpr DWORD kMainBrowserStyle = kFrameStyle | WS_BORDER;
constexpr DWORD kViewStyle = kFrameStyle;

HWND createBrowser(HWND parent, const std::string& address, DWORD style, const RECT& rect,
                   IDispatch* external) {
    HWND made =
        user::createWindow(0, browser::kBrowserClassName, address, style, rect.left, rect.top,
                           gdi::rectWidth(rect), gdi::rectHeight(rect), parent, nullptr);
    if (!made) return nullptr;
    browser::setExternal(made, external);
    browser::navigate(made, address);
    return made;
}

}  // namespace

ViewFrame::ViewFrame() = default;

ViewFrame::~ViewFrame() { Destroy(); }

bool ViewFrame::Create(HWND parent, const RECT& rect, const std::string& layoutUrl, int extraHeight,
                       CommandTable& commands, platform::ModuleCounter& module) {
    extraHeight_ = extraHeight;
    window_ =
        user::createWindow(0, ClientWindowClass(), layoutUrl, kFrameStyle, rect.left, rect.top,
                           gdi::rectWidth(rect), gdi::rectHeight(rect), parent, nullptr);
    if (!window_) return false;
    callback_ = ScriptCallback::Make(module);
    if (!callback_) return true;
    RECT client{};
    user::getClientRect(window_, &client);
    browser_ = createBrowser(window_, layoutUrl, kMainBrowserStyle, client, callback_.get());
    callback_->Attach(this, parent, &commands);
    return true;
}

void ViewFrame::Destroy() {
    // The page may hold its callback longer than the frame lives: it loses its targets now.
    if (callback_) callback_->Detach();
    callback_.reset();
    if (user::isWindow(window_)) user::destroyWindow(window_);
    window_ = nullptr;
    browser_ = nullptr;
    views_.clear();
    frames_.clear();
}

void ViewFrame::LayoutLoaded() {
    if (!user::isWindow(window_)) return;
    const RECT band = kDefaultBand;
    user::setWindowPos(window_, nullptr, 0, 0, gdi::rectWidth(band), gdi::rectHeight(band),
                       SWP_NOMOVE | SWP_NOZORDER | SWP_SHOWWINDOW);
    if (browser_) {
        user::setWindowPos(browser_, nullptr, 0, 0, gdi::rectWidth(band), gdi::rectHeight(band),
                           SWP_NOZORDER | SWP_SHOWWINDOW);
    }
    HWND main = user::getParent(window_);
    RECT outer = band;
    outer.bottom += extraHeight_;
    user::adjustWindowRect(outer, static_cast<DWORD>(user::getWindowLong(main, GWL_STYLE)),
                           user::getMenu(main) != nullptr,
                           static_cast<DWORD>(user::getWindowLong(main, GWL_EXSTYLE)));
    user::setWindowPos(main, nullptr, 0, 0, gdi::rectWidth(outer), gdi::rectHeight(outer),
                       SWP_NOMOVE | SWP_NOZORDER | SWP_SHOWWINDOW);
}

void ViewFrame::Navigate(const std::string& url, uint32_t flags) {
    if (browser_) browser::navigate(browser_, url, flags);
}

bool ViewFrame::PreTranslateMessage(MSG&) { return false; }

void ViewFrame::AddButton(const std::string& caption, const std::string& menu) {
    bars_.buttons.push_back({caption, menu});
}

void ViewFrame::SetConnectMenu(const std::string& menu) { bars_.connectMenu = menu; }

void ViewFrame::SetPartnerButton(const std::string& picture, const std::string& menu) {
    bars_.partner = {picture, menu};
}

bool ViewFrame::AddView(const std::string& name, const RECT& rect, const std::string& content) {
    // The page is outside input: a view beyond the window system's coordinates is refused.
    if (!user::isWindow(window_) || !gdi::fitsCoordinates(rect)) return false;
    HWND view = createBrowser(window_, content, kViewStyle, rect, callback_.get());
    if (!view) return false;
    views_.emplace(name, view);
    return true;
}

HWND ViewFrame::View(const std::string& name) const {
    auto found = views_.find(name);
    return found == views_.end() ? nullptr : found->second;
}

void ViewFrame::FrameLoaded(const std::string& name, platform::ComPtr<IUnknown> elements) {
    frames_.erase(name);
    frames_.emplace(name, std::move(elements));
}

IUnknown* ViewFrame::FrameElements(const std::string& name) const {
    auto found = frames_.find(name);
    return found == frames_.end() ? nullptr : found->second.get();
}

LRESULT ViewFrame::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return user::defWindowProc(hwnd, message, wParam, lParam);
}
