#pragma once
// The start window object: it owns the component's state (host objects, online state, idle
// deadline) and the parts of the window that the kernel reaches through its support calls.

#include <cstdint>

#include "content/info_page.h"
#include "core/host_objects.h"
#include "core/menu_builder.h"
#include "core/status_bar.h"
#include "idl/dashport.h"

// Deadline of the automatic hang-up, in milliseconds of the platform tick count; both 0 when
// the automatic hang-up is off.
struct IdleDeadline {
    uint32_t timeout = 0;
    uint32_t deadline = 0;
};

class MainWindow {
public:
    HostObjects& Host() { return host_; }
    StatusBar& Status() { return statusBar_; }
    MenuBuilder& Menus() { return menuBuilder_; }
    InfoPage& Info() { return infoPage_; }

    // The window handle when the window is live, 0 otherwise.
    uint32_t Handle() const { return 0; }
    bool Exists() const { return Handle() != 0; }

    void SetForeground(bool mayComeToFront) { foreground_ = mayComeToFront; }
    bool Foreground() const { return foreground_; }

    EGuiOnlineState OnlineState() const { return onlineState_; }
    void OnOnlineState(EGuiOnlineState state) { onlineState_ = state; }

    const IdleDeadline& Deadline() const { return idle_; }
    void RestartIdleDeadline();

private:
    StatusBar statusBar_;
    MenuBuilder menuBuilder_;
    IdleDeadline idle_;
    InfoPage infoPage_;
    HostObjects host_;
    EGuiOnlineState onlineState_ = EGUI_UNK;
    bool foreground_ = true;
};
