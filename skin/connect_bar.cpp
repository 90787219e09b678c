/*
 * Builds the connect bar and its child buttons, each with its ButtonId as child id, so Button
 * finds them and WM_COMMAND tells them apart. Create makes the fixed connect and disconnect
 * buttons, and SetPartnerButton may replace the partner button any number of times. A BarButton
 * object is null when its pictures are missing, while its window stays a plain, clickable button.
 * All drawing happens while the background is erased.
 */
#include "skin/connect_bar.h"

#include "platform/gdi/bitmap.h"
#include "platform/user/controls/button.h"
#include "platform/user/controls/static_control.h"
#include "platform/user/paint.h"
#include "platform/user/window.h"
#include "platform/user/window_pos.h"
#include "resources/resource_ids.h"
#include "skin/drawing.h"
#include "skin/palette.h"
#include "support/file_path.h"
#include "support/folders.h"
#include "support/settings_key.h"
#include "support/texts.h"

namespace gdi = platform::gdi;
namespace user = platform::user;

namespace skin {

namespace {

// The buttons sit 152 pixels apart: one 120-pixel button plus a 32-pixel gap.
constexpr POINT kDisconnectPlace{340, 8};
constexpr POINT kConnectPlace{492, 8};
constexpr SIZE kPlainButton{120, 32};

}  // namespace

ConnectBar::ConnectBar() = default;

ConnectBar::~ConnectBar() = default;

bool ConnectBar::Create(HWND parent, HWND commands, const platform::Library& library) {
    library_ = &library;
    commands_ = commands;
    background_.reset(gdi::loadBitmap(library, "BG_CONNECTBAR"));
    // On failure no button is made, and Button returns null for every id.
    if (!CreateSkinWindow(SkinClass::kConnectBar, 0, WS_CHILD | WS_VISIBLE | SS_OWNERDRAW, {},
                          parent, 0))
        return false;
    std::string disconnectText;
    std::string connectText;
    LoadText(disconnectText, IDS_DISCONNECT_BUTTON);
    LoadText(connectText, IDS_CONNECT_BUTTON);
    disconnect_ = std::make_unique<BarButton>();
    connect_ = std::make_unique<BarButton>();
    HWND disconnect =
        MakeButton(kDisconnect, disconnectText, kDisconnectPlace.x, kDisconnectPlace.y);
    HWND connect = MakeButton(kConnect, connectText, kConnectPlace.x, kConnectPlace.y);
    // Both take pictures from the resource library; a failed takeover leaves a plain button with
    // no drop-down list.
    if (!disconnect_->TakeOver(disconnect, library)) disconnect_.reset();
    if (!connect_->TakeOver(connect, library)) connect_.reset();
    return true;
}

HWND ConnectBar::MakeButton(int id, const std::string& description, int x, int y) {
    return user::createWindow(0, WC_BUTTON, description, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, x,
                              y, kPlainButton.cx, kPlainButton.cy, Window(),
                              user::childId(static_cast<uintptr_t>(id)));
}

void ConnectBar::Destroy() {
    connect_.reset();
    // The skin objects go before the bar's window; the handle is cleared so Button(kPartner) no
    // longer returns it.
    disconnect_.reset();
    partner_.reset();
    partnerWindow_ = nullptr;
    DestroySkinWindow();
}

int ConnectBar::Height() const { return BitmapSize(background_.get()).cy + 1; }

HWND ConnectBar::Button(ButtonId id) const {
    // The partner button is found by its kept handle rather than by child id.
    if (id == kPartner) return partnerWindow_;
    return Window() ? user::getDlgItem(Window(), id) : nullptr;
}

void ConnectBar::SetOnline(bool online) {
    online_ = online;
    if (HWND connect = Button(kConnect)) user::enableWindow(connect, !online);
    if (HWND disconnect = Button(kDisconnect)) user::enableWindow(disconnect, online);
}

void ConnectBar::SetConnectMenu(const std::string& entries) {
    if (connect_) connect_->SetDropDown(entries, true, commands_);
}

std::string ConnectBar::PartnerFolder() {
    FilePath folder(GetCommonAppDataDir(kComponentOberflaeche));
    folder.AppendDir(kSuiteDataFolder);
    folder.AppendDir(kBaseSuiteDataFolder);
    folder.AppendDir(kComponentOberflaeche);
    folder.AppendDir("Partner");
    return folder.FullPath();
}

void ConnectBar::SetPartnerButton(const std::string& description, const std::string& entries) {
    partner_.reset();
    // The old skin object is dropped before its window, and the window is destroyed only if it
    // still exists.
    if (partnerWindow_ && user::isWindow(partnerWindow_)) user::destroyWindow(partnerWindow_);
    partnerWindow_ = nullptr;
    if (!Window()) return;
    const BarButtonText text = ParseBarButtonText(description);
    // Stored before the window is made, so even a plain partner button posts this caption.
    partnerCaption_ = text.caption;
    partnerWindow_ = MakeButton(kPartner, description, text.left, text.top);
    if (!partnerWindow_) return;
    partner_ = std::make_unique<BarButton>();
    // On failure the plain window is kept and stays reachable through Button(kPartner), with no
    // drop-down list.
    if (!partner_->TakeOver(partnerWindow_, *library_, PartnerFolder())) {
        partner_.reset();
        return;
    }
    user::setWindowPos(partnerWindow_, nullptr, text.left, text.top, 0, 0,
                       SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    if (!entries.empty()) partner_->SetDropDown(entries, true, commands_);
}

void ConnectBar::EraseBackground(HDC dc) {
    RECT client{};
    user::getClientRect(Window(), &client);
    FillPattern(dc, client, background_.get());
    const int b = BitmapSize(background_.get()).cy;
    // Runs down the left edge, across 4 pixels above the pattern's height, and up the right edge;
    // a 40-pixel pattern puts the base line at y 36.
    const POINT line[] = {{0, 0}, {0, b - 4}, {client.right - 1, b - 4}, {client.right - 1, 0}};
    DrawPolyline(dc, line, kBlack);
}

bool ConnectBar::OnMessage(UINT message, WPARAM wParam, LPARAM, LRESULT& result) {
    result = 0;
    switch (message) {
        case WM_ERASEBKGND:
            EraseBackground(reinterpret_cast<HDC>(wParam));
            result = 1;
            return true;
        case WM_PAINT: {
            PAINTSTRUCT paint{};
            // Only validates the window, since erasing drew everything; without BeginPaint and
            // EndPaint the update region would remain and WM_PAINT would keep arriving.
            user::beginPaint(Window(), &paint);
            user::endPaint(Window(), &paint);
            return true;
        }
        case WM_COMMAND:
            switch (LOWORD(wParam)) {
                case kConnect:
                    // The connect and partner buttons post command 0 with a text, and the
                    // disconnect button posts kHangUpCommand with none.
                    PostCommand(0, PostedText("Internet"));
                    break;
                case kDisconnect:
                    PostCommand(kHangUpCommand, 0);
                    break;
                case kPartner:
                    PostCommand(0, PostedText(partnerCaption_));
                    break;
                default:
                    break;
            }
            return true;
        default:
            return false;
    }
}

}  // namespace skin
