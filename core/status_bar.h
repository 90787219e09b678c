#pragma once
// The main window's status bar: seven parts (help, user profile, access profile, online state,
// extra, clock, connection icon). Until its window exists every text reads empty and every
// change is dropped.

#include <string>

#include "core/host_objects.h"

class StatusBar {
public:
    void SetDialer(platform::ComPtr<IDialer> dialer) { dialer_ = std::move(dialer); }
    bool Exists() const { return false; }
    std::string PartText(int part) const;
    void SetPartText(int part, const std::string& text);
    void SetPartTooltip(int part, const std::string& text);

private:
    platform::ComPtr<IDialer> dialer_;
};
