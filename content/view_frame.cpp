/*
 * Runs the skinned child window that sits between the main window and its status bar. Create
 * passes `this` as the creation parameter. WindowProc stores it in the window's user data, so
 * WM_ERASEBKGND reaches EraseBackground. Create then loads the skin, builds the bars and, only
 * when a script callback exists, adds the main browser, the page, view and frame tables and the
 * sound guard. Layout stacks the bars from the top with a running y, then sizes this window and
 * the main window around the result. Destroy clears the handles and flags it checks, so the
 * destructor can call it again after an explicit Destroy.
 */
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
#include "skin/drawing.h"
#include "skin/palette.h"
#include "skin/skin_library.h"
#include "support/skin_files.h"

namespace user = platform::user;
namespace gdi = platform::gdi;
namespace browser = platform::browser;

ViewFrame::ViewFrame() = default;

ViewFrame::~ViewFrame() { Destroy(); }

bool ViewFrame::Create(HWND parent, const RECT& rect, const std::string& layoutUrl, int extraHeight,
                       CommandTable& commands, platform::ModuleCounter& module) {
    extraHeight_ = extraHeight;
    // The last argument is the frame itself, which WindowProc picks up on WM_NCCREATE.
    window_ = user::createWindow(0, ClientWindowClass(), layoutUrl, kViewStyle, rect.left,
                                 rect.top, gdi::rectWidth(rect), gdi::rectHeight(rect), parent,
                                 nullptr, nullptr, this);
    if (!window_) return false;
    // Loaded after the window exists, because the tiles and bars are built against both.
    skinLibrary_ = skin::LoadSkinLibrary();
    tiles_.Load(window_, skinLibrary_);
    callback_ = ScriptCallback::Make(module);
    header_.Create(window_, skinLibrary_);
    buttonBar_.Create(window_, parent, skinLibrary_);
    connectBar_.Create(window_, parent, skinLibrary_);
    keyVisual_.Create(window_, parent, skinLibrary_, module);
    // Without a callback the frame still has its bars but no browser. Navigate and
    // PreTranslateMessage then do nothing, because browser_ stays null.
    if (!callback_) return true;
    RECT client{};
    user::getClientRect(window_, &client);
    browser_ =
        CreateBrowserWindow(window_, "main", layoutUrl, kMainBrowserStyle, client, callback_.get());
    if (!browser_) return true;
    // First among the frame's children, so that the layout page's browser is the first that a
    // search through the window finds, ahead of the key visual's.
    user::setWindowPos(browser_, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    // The callback gets its targets only once the browser exists. The page and view tables are set
    // up after that.
    callback_->Attach(this, parent, &commands);
    pages_.Init(browser_, &frames_, SkinFiles::Instance().SkinFolder());
    views_.Init(window_, callback_.get());
    soundGuard_.Start();
    // Records the Start so that Destroy calls Stop only for a guard that was started.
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
    connectBar_.Destroy();
    buttonBar_.Destroy();
    header_.Destroy();
    // Checked so that a window that was never made, or is already destroyed, is left alone.
    if (user::isWindow(window_)) user::destroyWindow(window_);
    window_ = nullptr;
    browser_ = nullptr;
    // Empty arguments detach the page table from the browser handle, which is no longer valid.
    pages_.Init(nullptr, nullptr, {});
    views_.Clear();
    frames_.Clear();
    // The tiles are released before the library they were loaded with is unloaded.
    tiles_ = skin::TileSet();
    skinLibrary_.unload();
}

void ViewFrame::Layout(bool keyVisualMode) {
    // Stored even without a window, so KeyVisualMode reflects the last request.
    keyVisualMode_ = keyVisualMode;
    if (!user::isWindow(window_)) return;
    const RECT band = kDefaultBand;
    // The area starts with zero height at the band's top. Each bar's Layout takes the running y
    // and returns the y below that bar.
    RECT area{band.left, band.top, band.right, band.top};
    int y = header_.Layout(area, 0);
    y = buttonBar_.Layout(area, y);
    if (keyVisualMode) {
        // The browser is hidden, not destroyed, so it keeps its page for the next browser layout.
        if (browser_) user::showWindow(browser_, SW_HIDE);
        y = keyVisual_.Layout(area, y);
        if (keyVisual_.Window()) user::showWindow(keyVisual_.Window(), SW_SHOWNA);
    } else {
        if (keyVisual_.Window()) user::showWindow(keyVisual_.Window(), SW_HIDE);
        if (browser_) {
            // With the default band the browser gets 636 by 294 - 21 = 273 pixels at y. Adding the
            // band's full 294 to y and to the area leaves a 21-pixel strip below it.
            user::setWindowPos(browser_, nullptr, 0, y, gdi::rectWidth(band),
                               gdi::rectHeight(band) - kBrowserStrip,
                               SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
        }
        y += gdi::rectHeight(band);
        area.bottom += gdi::rectHeight(band);
    }
    // The whole client area is invalidated with erasing, so the background is drawn again for the
    // new arrangement.
    user::invalidateRect(window_, nullptr, true);
    connectBar_.Layout(area, y);
    current_ = area;
    // Only the size changes; the frame keeps its position in the parent.
    user::setWindowPos(window_, nullptr, 0, 0, gdi::rectWidth(area), gdi::rectHeight(area),
                       SWP_NOMOVE | SWP_NOZORDER | SWP_SHOWWINDOW);
    HWND main = user::getParent(window_);
    RECT outer = area;
    // The menu bar takes its height from the client area, so it counts as part of the frame.
    user::adjustWindowRect(outer, static_cast<DWORD>(user::getWindowLong(main, GWL_STYLE)),
                           user::getMenu(main) != nullptr,
                           static_cast<DWORD>(user::getWindowLong(main, GWL_EXSTYLE)));
    // Room for the status bar below the frame, so the main window's client area holds both.
    outer.bottom += extraHeight_;
    user::setWindowPos(main, nullptr, 0, 0, gdi::rectWidth(outer), gdi::rectHeight(outer),
                       SWP_NOMOVE | SWP_NOZORDER | SWP_SHOWWINDOW);
}

void ViewFrame::SetOnline(bool online) {
    online_ = online;
    connectBar_.SetOnline(online);
    // Going offline brings the key visual back. Going online lays nothing out; the browser layout
    // waits for another Layout call.
    if (!online) Layout(true);
}

void ViewFrame::EraseBackground(HDC dc) {
    RECT client{};
    user::getClientRect(window_, &client);
    // The blank tile covers the client area except the connect bar's height at the bottom.
    const int bottom = client.bottom - connectBar_.Height();
    tiles_.FillBlank(dc, {0, 0, client.right, bottom});
    // Each fill is one pixel wide or high. With client.right 636, the right line is column 635.
    // The two side lines stop at bottom - 51, and the crossing line fills the row bottom - 52.
    skin::FillSolid(dc, {client.right - 1, 0, client.right, client.bottom - 51}, skin::kBlack);
    skin::FillSolid(dc, {0, 0, 1, client.bottom - 51}, skin::kBlack);
    skin::FillSolid(dc, {0, client.bottom - 52, client.right, client.bottom - 51}, skin::kBlack);
}

void ViewFrame::Navigate(const std::string& url, uint32_t flags) {
    if (browser_) browser::navigate(browser_, url, flags);
}

bool ViewFrame::PreTranslateMessage(MSG& msg) {
    // Only keyboard and mouse messages are offered. The browser gets the message's address, and a
    // nonzero reply counts as taken.
    const bool key = msg.message >= WM_KEYFIRST && msg.message <= WM_KEYLAST;
    const bool mouse = msg.message >= WM_MOUSEFIRST && msg.message <= WM_MOUSELAST;
    if (!browser_ || !(key || mouse)) return false;
    return user::sendMessage(browser_, WM_FORWARDMSG, 0, reinterpret_cast<LPARAM>(&msg)) != 0;
}

void ViewFrame::AddButton(const std::string& caption, const std::string& menu) {
    buttonBar_.AddButton(caption, menu);
}

void ViewFrame::SetConnectMenu(const std::string& menu) { connectBar_.SetConnectMenu(menu); }

void ViewFrame::SetPartnerButton(const std::string& picture, const std::string& menu) {
    connectBar_.SetPartnerButton(picture, menu);
}

void ViewFrame::SetPage(uint32_t id, const std::string& frame, const std::string& section,
                        const std::string& content, ESectionContentType kind) {
    // The new section belongs to the page table from here on.
    pages_.PutSection(id,
                      std::make_unique<PageSection>(PageSection{frame, section, content, kind}));
}

bool ViewFrame::AddView(const std::string& name, const RECT& rect, const std::string& content) {
    // The page is outside input: a view beyond the window system's coordinates is refused.
    if (!user::isWindow(window_) || !gdi::fitsCoordinates(rect)) return false;
    return views_.AddView(name, rect, content);
}

void ViewFrame::FrameLoaded(const std::string& name,
                            platform::ComPtr<IHTMLElementCollection> elements) {
    // The collection is moved into the table, even when it is null.
    frames_.Replace(name, std::move(elements));
}

LRESULT ViewFrame::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // WM_NCCREATE comes before the other messages that need the frame, so the pointer is stored
    // first.
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCT*>(lParam);
        user::setWindowLong(hwnd, GWLP_USERDATA,
                            reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    // Messages that arrive before WM_NCCREATE find no frame and go to the default handling.
    auto* self = reinterpret_cast<ViewFrame*>(user::getWindowLong(hwnd, GWLP_USERDATA));
    if (self && message == WM_ERASEBKGND) {
        self->EraseBackground(reinterpret_cast<HDC>(wParam));
        // Returning 1 tells the system that the background has been erased.
        return 1;
    }
    // Cleared on the last message of the window, so nothing after it reaches the frame.
    if (message == WM_NCDESTROY) user::setWindowLong(hwnd, GWLP_USERDATA, 0);
    return user::defWindowProc(hwnd, message, wParam, lParam);
}
