/*
 * Runs the main window's status bar control and its connection display. Create makes the control
 * once, and Layout splits its width into seven parts, recreating the control from the stored
 * parent if it went away. SetOnline records the connection's start as a local file time.
 * ShowClock, called on each tick, turns the elapsed time into a clock text and, with a dialer,
 * polls its traffic and calls Refresh, which picks the icon picture from the device type and
 * activity. Every text and tool tip call checks first that the window exists and that the part is
 * 0 to 6.
 */
#include "core/status_bar.h"

#include <chrono>
#include <cstdio>
#include <vector>

#include "core/resource_module.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/objects.h"
#include "platform/system/clock.h"
#include "platform/user/controls/status_bar.h"
#include "platform/user/messaging.h"
#include "platform/user/window.h"
#include "platform/user/window_pos.h"
#include "resources/resource_ids.h"

namespace user = platform::user;
namespace gdi = platform::gdi;

namespace {

// Visible child with tool tips, at the bottom of its parent.
constexpr DWORD kStatusBarStyle = WS_CHILD | WS_VISIBLE | SBARS_TOOLTIPS | CCS_BOTTOM;

// Right edges, measured from the bar's width, of the parts before the last one, which reaches
// the right border.
constexpr int kRightEdgeFromWidth[StatusBar::kPartCount - 1] = {400, 320, 180, 120, 77, 20};

constexpr uint64_t kFileTimeUnitsPerMillisecond = 10000;
constexpr uint64_t kFileTimeUnitsPerSecond = 10000000;
constexpr int64_t kSecondsPerDay = 24 * 60 * 60;
// Days from 1601-01-01, where file times start, to 1970-01-01.
constexpr int64_t kFileTimeEpochToUnixEpochDays = 134774;

bool validPart(int part) { return part >= 0 && part < StatusBar::kPartCount; }

// The local time of day as a file time, so that a connection's duration is a difference.
uint64_t localFileTime(const platform::clock::LocalTime& local) {
    using namespace std::chrono;
    // Counts days since 1970 through std::chrono, adds the offset to 1601, then adds seconds and
    // milliseconds in 100-ns units; 1970-01-01 00:00:00.000 gives 134774 × 86400 = 11644473600
    // seconds, which is 116444736000000000 units.
    const year_month_day date{year{local.year}, month{static_cast<unsigned>(local.month)},
                              day{static_cast<unsigned>(local.day)}};
    const int64_t days = sys_days{date}.time_since_epoch().count() + kFileTimeEpochToUnixEpochDays;
    const int64_t seconds =
        days * kSecondsPerDay + local.hour * 3600 + local.minute * 60 + local.second;
    return static_cast<uint64_t>(seconds) * kFileTimeUnitsPerSecond +
           static_cast<uint64_t>(local.millisecond) * kFileTimeUnitsPerMillisecond;
}

std::string clockText(int hours, int minutes, int seconds) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", hours, minutes, seconds);
    return text;
}

// Dial-up devices (type 1) and the others have pictures of their own.
UINT iconPictureFor(bool deviceType1, bool active) {
    if (deviceType1) return active ? IDB_CONNECTION_DIALUP_ACTIVE : IDB_CONNECTION_DIALUP_IDLE;
    return active ? IDB_CONNECTION_OTHER_ACTIVE : IDB_CONNECTION_OTHER_IDLE;
}

// Null when a bitmap is missing or the sizes differ.
HICON makeConnectionIcon(UINT picture) {
    // Both bitmaps are released when the function returns, whether or not an icon was made.
    const gdi::UniqueBitmap mask(
        gdi::loadBitmap(ResourceModule(), static_cast<uint16_t>(IDB_CONNECTION_MASK)));
    const gdi::UniqueBitmap colour(
        gdi::loadBitmap(ResourceModule(), static_cast<uint16_t>(picture)));
    if (!mask || !colour) return nullptr;
    ICONINFO info;
    info.hbmMask = mask.get();
    info.hbmColor = colour.get();
    return gdi::createIconIndirect(info);
}

}  // namespace

bool DialerReportsTraffic(IDialer* dialer) {
    if (!dialer) return false;
    uint32_t counters[4] = {};
    const HRESULT hr =
        dialer->TrafficCounters(&counters[0], &counters[1], &counters[2], &counters[3]);
    return SUCCEEDED(hr) && (counters[2] != 0 || counters[3] != 0);
}

bool StatusBar::Create(HWND parent) {
    // A second call keeps the first window and parent and reports success.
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
    // Without a window, the bar is recreated only when an earlier Create stored a parent;
    // otherwise nothing is laid out.
    if (!Exists() && !(parent_ && Create(parent_))) return;
    user::sendMessage(window_, SB_SETMINHEIGHT, kMinimumHeight, 0);
    ParentResized();
    RECT client{};
    user::getClientRect(window_, &client);
    // Client coordinates start at 0, so right is the width; at a width of 800 the edges are 400,
    // 480, 620, 680, 723, 780 and 800.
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

void StatusBar::SetAccessDevice(bool deviceType1, std::string profileName) {
    deviceType1_ = deviceType1;
    profileName_ = std::move(profileName);
}

void StatusBar::SetOnline(bool online) {
    online_ = online;
    if (online) {
        // The start is stamped before Refresh, so the first tick counts from here; going offline
        // clears it, which switches ShowClock back to the time of day and leaves the extra part's
        // text as it was.
        connectionStart_ = localFileTime(platform::clock::localTime());
        SetPartText(kExtraPart, "IP");
    } else {
        connectionStart_ = 0;
    }
    Refresh();
}

void StatusBar::ShowClock() {
    if (!Exists()) return;
    const platform::clock::LocalTime local = platform::clock::localTime();
    int hours = local.hour;
    int minutes = local.minute;
    int seconds = local.second;
    if (connectionStart_ != 0) {
        const uint64_t now = localFileTime(local);
        // A clock set back during the connection shows 00:00:00 rather than a wrapped count.
        const uint64_t elapsed = now > connectionStart_ ? now - connectionStart_ : 0;
        // These are whole seconds modulo one day: a start at 23:30:00 and a tick at 01:02:03 the
        // next day give 5523 s, shown as 01:32:03, and 25 hours show as 01:00:00.
        const uint64_t secondsOfDay = elapsed / kFileTimeUnitsPerSecond % kSecondsPerDay;
        hours = static_cast<int>(secondsOfDay / 3600);
        minutes = static_cast<int>(secondsOfDay / 60 % 60);
        seconds = static_cast<int>(secondsOfDay % 60);
        // Traffic is polled only while connected and with a dialer; without a dialer, trafficSeen_
        // keeps its last value.
        if (dialer_) {
            trafficSeen_ = DialerReportsTraffic(dialer_.get());
            Refresh();
        }
    }
    SetPartText(kClockPart, clockText(hours, minutes, seconds));
}

void StatusBar::Refresh() {
    if (!Exists()) return;
    // A type-1 device that is online counts as active only once traffic was seen; any other device
    // is active whenever online, and offline is always idle.
    const bool active = online_ && (!deviceType1_ || trafficSeen_);
    ShowIcon(iconPictureFor(deviceType1_, active));
    // The profile name is written again at each refresh unless the kernel's own tool tip is in
    // place.
    if (!profileTooltipSet_) ShowTooltip(kAccessProfilePart, profileName_);
}

void StatusBar::ShowIcon(UINT picture) {
    gdi::UniqueIcon icon(makeConnectionIcon(picture));
    user::sendMessage(window_, SB_SETICON, kIconPart, reinterpret_cast<LPARAM>(icon.get()));
    // The bar has let go of the previous icon now.
    icon_ = std::move(icon);
    iconPicture_ = picture;
}

std::string StatusBar::PartText(int part) const {
    if (!Exists() || !validPart(part)) return {};
    // The low word is the length, and the buffer adds one for the terminator; the text read back
    // includes the 100 blanks that SetPartText appended.
    const auto length = LOWORD(user::sendMessage(window_, SB_GETTEXTLENGTH, part, 0));
    std::vector<char> text(static_cast<size_t>(length) + 1, '\0');
    user::sendMessage(window_, SB_GETTEXT, part, reinterpret_cast<LPARAM>(text.data()));
    return std::string(text.data());
}

void StatusBar::SetPartText(int part, const std::string& text) {
    if (!Exists() || !validPart(part)) return;
    // For example, "IP" is sent as 102 characters.
    const std::string shown = text + std::string(100, ' ');
    user::sendMessage(window_, SB_SETTEXT, part, reinterpret_cast<LPARAM>(shown.c_str()));
}

void StatusBar::SetPartTooltip(int part, const std::string& text) {
    // Only the access-profile part tracks the kernel's tool tip; an empty one clears the flag and
    // is still sent, so the part shows no tip until the next Refresh restores the profile name.
    if (part == kAccessProfilePart) profileTooltipSet_ = !text.empty();
    ShowTooltip(part, text);
}

void StatusBar::ShowTooltip(int part, const std::string& text) {
    if (!Exists() || !validPart(part)) return;
    user::sendMessage(window_, SB_SETTIPTEXT, part, reinterpret_cast<LPARAM>(text.c_str()));
}
