#include "core/status_bar.h"

#include <vector>

#include "platform/user/controls/status_bar.h"
#include "platform/user/messaging.h"
#include "platform/user/window.h"
#include "platform/user/window_pos.h"

namespace user = platform::user;

namespace {

// Visible child with tool tips, at the bottom of its parent.
constexpr DWORD kStatusBarStyle = WS_CHILD | WS_VISIBLE | SBARS_TOOLTIPS | CCS_BOTTOM;

// Right edges, measured from the bar's width, of the parts before the last one, which reaches
// the right border.
constexpr int kRightEdgeFromWidth[StatusBar::kPartCount - 1] = {400, 320, 180, 120, 77, 20};

bool validPart(int part) { return part >= 0 && part < StatusBar::kPartCount; }

}  // namespace

bool StatusBar::Create(HWND parent) {
    if (Exists()) return true;
    parent_ = parent;
    window_ = user::createWindow(0, STATUSCLASSNAME, "", kStatusBarStyle, 0, 0, 0, 0, parent,
                                 user::childId(kControlId));
    if (!window_) return false;
    // At its final height from the start, so that the window's layout can count on it.
    user::sendMessage(window_, SB_SETMINHEIGHT, kMinimumHeight, 0);
    return true;
}

bool StatusBar::Exists() const { return window_ != nullptr && user::isWindow(window_); }

int StatusBar::Height() const {
    RECT rect{};
    if (!Exists() || !user::getWindowRect(window_, &rect)) return 0;
    return rect.bottom - rect.top;
}

void StatusBar::Layout() {
    if (!Exists() && !(parent_ && Create(parent_))) return;
    user::sendMessage(window_, SB_SETMINHEIGHT, kMinimumHeight, 0);
    ParentResized();
    RECT client{};
    user::getClientRect(window_, &client);
    const int width = client.right;
    int edges[kPartCount];
    for (int part = 0; part < kPartCount - 1; ++part)
        edges[part] = width - kRightEdgeFromWidth[part];
    edges[kPartCount - 1] = width;
    user::sendMessage(window_, SB_SETPARTS, kPartCount, reinterpret_cast<LPARAM>(edges));
}

void StatusBar::ParentResized() {
    if (Exists()) user::sendMessage(window_, WM_SIZE, 0, 0);
}

std::string StatusBar::PartText(int part) const {
    if (!Exists() || !validPart(part)) return {};
    const auto length = LOWORD(user::sendMessage(window_, SB_GETTEXTLENGTH, part, 0));
    std::vector<char> text(static_cast<size_t>(length) + 1, '\0');
    user::sendMessage(window_, SB_GETTEXT, part, reinterpret_cast<LPARAM>(text.data()));
    return std::string(text.data());
}

void StatusBar::SetPartText(int part, const std::string& text) {
    if (!Exists() || !validPart(part)) return;
    const std::string shown = text + std::string(100, ' ');
    user::sendMessage(window_, SB_SETTEXT, part, reinterpret_cast<LPARAM>(shown.c_str()));
}

void StatusBar::SetPartTooltip(int part, const std::string& text) {
    if (!Exists() || !validPart(part)) return;
    user::sendMessage(window_, SB_SETTIPTEXT, part, reinterpret_cast<LPARAM>(text.c_str()));
}
