#pragma once
// The main window's status bar: seven parts (help, user profile, access profile, online state,
// extra, clock, connection icon) of a status bar control at the bottom of the window. It keeps
// the connection's start for the clock and what the connection icon shows. Until its window
// exists every text reads empty and every change of a text, tool tip or icon is dropped.

#include <cstdint>
#include <string>

#include "core/host_objects.h"
#include "platform/gdi/icon.h"
#include "platform/user/types.h"

// Whether the dialer's counters show traffic: the call succeeded and its third or fourth
// counter is not 0. A failed call counts as no traffic.
bool DialerReportsTraffic(IDialer* dialer);

class StatusBar {
public:
    static constexpr UINT kControlId = 0xE801;
    static constexpr int kPartCount = 7;
    static constexpr int kMinimumHeight = 20;
    static constexpr int kAccessProfilePart = 2;
    static constexpr int kExtraPart = 4;
    static constexpr int kClockPart = 5;
    static constexpr int kIconPart = 6;

    StatusBar() = default;
    StatusBar(const StatusBar&) = delete;
    StatusBar& operator=(const StatusBar&) = delete;

    void SetDialer(platform::ComPtr<IDialer> dialer) { dialer_ = std::move(dialer); }

    // The control, a child of `parent` at its bottom; nothing when it exists already.
    bool Create(HWND parent);
    bool Exists() const;
    HWND Window() const { return window_; }
    // Its height on the window; 0 without a window.
    int Height() const;
    // Makes the bar if needed, gives it its minimum height and the seven parts' right edges
    // from its width.
    void Layout();
    // The parent's size changed: the bar takes the bottom edge again.
    void ParentResized();

    // The access device: a device of type 1 shows activity only when the dialer reports
    // traffic. The profile's name is the access-profile part's tool tip unless the kernel set
    // one.
    void SetAccessDevice(bool deviceType1, std::string profileName);
    // Online: the clock counts from now and the extra part shows "IP". Otherwise the clock
    // shows the time of day. The icon follows.
    void SetOnline(bool online);
    bool Online() const { return online_; }
    // The one-second tick: the clock part shows the connection's duration (wrapping after 24
    // hours) or the time of day; while connected the dialer's traffic refreshes the icon.
    void ShowClock();
    // The connection icon and the access profile's default tool tip.
    void Refresh();
    // The picture the icon was last made from (a bitmap number); 0 before the first icon.
    UINT IconPicture() const { return iconPicture_; }

    // The part's whole text, as set.
    std::string PartText(int part) const;
    // The part shows `text` followed by 100 blanks.
    void SetPartText(int part, const std::string& text);
    // The kernel's tool tip of a part. An empty tool tip of the access profile's part gives it
    // back to the profile's name at the next refresh.
    void SetPartTooltip(int part, const std::string& text);

private:
    void ShowTooltip(int part, const std::string& text);
    void ShowIcon(UINT picture);

    platform::ComPtr<IDialer> dialer_;
    HWND parent_ = nullptr;
    HWND window_ = nullptr;
    std::string profileName_;
    // Local time as a file time (100-ns intervals); 0 while not online.
    uint64_t connectionStart_ = 0;
    bool online_ = false;
    bool deviceType1_ = false;
    bool trafficSeen_ = false;
    bool profileTooltipSet_ = false;
    platform::gdi::UniqueIcon icon_;
    UINT iconPicture_ = 0;
};
