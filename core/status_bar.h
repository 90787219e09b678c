#pragma once
// The main window's status bar: seven parts (help, user profile, access profile, online state,
// extra, clock, connection icon) of a status bar control at the bottom of the window. Until its
// window exists every text reads empty and every change is dropped.

#include <string>

#include "core/host_objects.h"
#include "platform/user/types.h"

class StatusBar {
public:
    static constexpr UINT kControlId = 0xE801;
    static constexpr int kPartCount = 7;
    static constexpr int kMinimumHeight = 20;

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
    void SetOnline(bool online) { online_ = online; }
    bool Online() const { return online_; }

    // The part's whole text, as set.
    std::string PartText(int part) const;
    // The part shows `text` followed by 100 blanks.
    void SetPartText(int part, const std::string& text);
    void SetPartTooltip(int part, const std::string& text);

private:
    platform::ComPtr<IDialer> dialer_;
    HWND parent_ = nullptr;
    HWND window_ = nullptr;
    bool online_ = false;
};
