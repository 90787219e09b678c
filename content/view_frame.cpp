#include "content/view_frame.h"

#include "content/browser_window.h"
#include "core/script_callback.h"
#include "core/window_classes.h"
#include "platform/browser/browser.h"
#include "platform/gdi/types.h"
#include "platform/user/messages.h"
#include "platform/user/messaging.h"
#include "platform/user/metrics.h"
#include "platform/user/paint.h"
#include "platform/user/window.h"
#include "platform/user/window_pos.h"
#include "support/skin_files.h"

namespace user = platform::user;
namespace gdi = platform::gdi;
namespace browser = platform::browser;

ViewFrame::ViewFrame() = default;

ViewFrame::~ViewFrame() { Destroy(); }

bool ViewFrame::Create(HWND parent, const RECT& rect, const std::string& layoutUrl, int extraHeight,
                       CommandTable& commands, platform::ModuleCounter& module) {
    extraHeight_ = extraHeight;
    window_ = user::createWindow(0, ClientWindowClass(), layoutUrl, kViewStyle, rect.left, rect.top,
                                 gdi::rectWidth(rect), gdi::rectHeight(rect), parent, nullptr);
    if (!window_) return false;
    user::setWindowLong(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    background_.Load();
    callback_ = ScriptCallback::Make(module);
    if (!callback_) return true;
    RECT client{};
    user::getClientRect(window_, &client);
    browser_ =
        CreateBrowserWindow(window_, "main", layoutUrl, kMainBrowserStyle, client, callback_.get());
    if (!browser_) return true;
    // After the main browser, so that the main browser stays the frame's first browser.
    keyVisual_.Create(window_, parent, module);
    callback_->Attach(this, parent, &commands);
    pages_.Init(browser_, &frames_, SkinFiles::Instance().SkinFolder());
    views_.Init(window_, callback_.get());
    soundGuard_.Start();
    soundGuarded_ = true;
    return true;
}

void ViewFrame::Destroy() {
    if (soundGuarded_) soundGuard_.Stop();
    soundGuarded_ = false;
    // The page may hold its callback longer than the frame lives: it loses its targets now.
    if (callback_) callback_->Detach();
    callback_.reset();
    keyVisual_.Destroy();
    if (user::isWindow(window_)) {
        user::setWindowLong(window_, GWLP_USERDATA, 0);
        user::destroyWindow(window_);
    }
    background_.Unload();
    window_ = nullptr;
    browser_ = nullptr;
    pages_.Init(nullptr, nullptr, {});
    views_.Clear();
    frames_.Clear();
}

void ViewFrame::Layout(bool keyVisualMode) {
    keyVisualMode_ = keyVisualMode;
    if (!user::isWindow(window_)) return;
    const RECT band = kDefaultBand;
    const int width = gdi::rectWidth(band);
    const int y = band.top;
    int next = y;
    if (keyVisualMode) {
        if (browser_) user::showWindow(browser_, SW_HIDE);
        next = y + keyVisual_.Place(y, width);
    } else {
        keyVisual_.Hide();
        if (browser_) {
            user::setWindowPos(browser_, nullptr, 0, y, width, kMainBrowserHeight,
                               SWP_NOZORDER | SWP_SHOWWINDOW);
        }
        next = y + gdi::rectHeight(band);
    }
    user::invalidateRect(window_, nullptr, true);
    const RECT frame{band.left, band.top, band.right, next};
    user::setWindowPos(window_, nullptr, 0, 0, gdi::rectWidth(frame), gdi::rectHeight(frame),
                       SWP_NOMOVE | SWP_NOZORDER | SWP_SHOWWINDOW);
    HWND main = user::getParent(window_);
    RECT outer = frame;
    // The menu bar takes its height from the window as well, or the frame would be cut.
    user::adjustWindowRect(outer, static_cast<DWORD>(user::getWindowLong(main, GWL_STYLE)),
                           user::getMenu(main) != nullptr,
                           static_cast<DWORD>(user::getWindowLong(main, GWL_EXSTYLE)));
    outer.bottom += extraHeight_;
    user::setWindowPos(main, nullptr, 0, 0, gdi::rectWidth(outer), gdi::rectHeight(outer),
                       SWP_NOMOVE | SWP_NOZORDER | SWP_SHOWWINDOW);
}

void ViewFrame::SetOnline(bool online) {
    online_ = online;
    if (!online) Layout(true);
}

void ViewFrame::Navigate(const std::string& url, uint32_t flags) {
    if (browser_) browser::navigate(browser_, url, flags);
}

bool ViewFrame::PreTranslateMessage(MSG& msg) {
    const bool key = msg.message >= WM_KEYFIRST && msg.message <= WM_KEYLAST;
    const bool mouse = msg.message >= WM_MOUSEFIRST && msg.message <= WM_MOUSELAST;
    if (!browser_ || !(key || mouse)) return false;
    return user::sendMessage(browser_, WM_FORWARDMSG, 0, reinterpret_cast<LPARAM>(&msg)) != 0;
}

void ViewFrame::AddButton(const std::string& caption, const std::string& menu) {
    bars_.buttons.push_back({caption, menu});
}

void ViewFrame::SetConnectMenu(const std::string& menu) { bars_.connectMenu = menu; }

void ViewFrame::SetPartnerButton(const std::string& picture, const std::string& menu) {
    bars_.partner = {picture, menu};
}

void ViewFrame::SetPage(uint32_t id, const std::string& frame, const std::string& section,
                        const std::string& content, ESectionContentType kind) {
    pages_.PutSection(id,
                      std::make_unique<PageSection>(PageSection{frame, section, content, kind}));
}

bool ViewFrame::AddView(const std::string& name, const RECT& rect, const std::string& content) {
    return views_.AddView(name, rect, content);
}

void ViewFrame::FrameLoaded(const std::string& name,
                            platform::ComPtr<IHTMLElementCollection> elements) {
    frames_.Replace(name, std::move(elements));
}

LRESULT ViewFrame::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<ViewFrame*>(user::getWindowLong(hwnd, GWLP_USERDATA));
    if (message == WM_ERASEBKGND && self && self->background_.Loaded()) {
        RECT area{};
        user::getClientRect(hwnd, &area);
        area.bottom -= self->ConnectBarHeight();
        self->background_.Paint(reinterpret_cast<HDC>(wParam), area);
        return 1;
    }
    return user::defWindowProc(hwnd, message, wParam, lParam);
}
