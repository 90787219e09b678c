#pragma once
// The start window: a captioned top-level window with a menu, the view frame with the layout
// page and the status bar. The object owns the component's state (host objects, online state,
// idle deadline) and routes every message of the window: clicks, the layout page's posted
// notices, the clock, activation. While the layout page loads, a splash shows on a thread of
// its own. Keyboard shortcuts are caught by a message hook, since the host owns the loop. The
// user cannot close the window: Close asks the kernel, which ends the component.
//
// One object exists per component; a process-wide pointer to it serves the hook.

#include <cstdint>
#include <memory>
#include <string>

#include "content/info_page.h"
#include "content/notification_area.h"
#include "content/teaser.h"
#include "content/view_frame.h"
#include "core/command_router.h"
#include "core/command_states.h"
#include "core/command_table.h"
#include "core/host_objects.h"
#include "core/menu_builder.h"
#include "core/splash_worker.h"
#include "core/status_bar.h"
#include "idl/dashport.h"
#include "platform/com/object.h"
#include "platform/user/controls/accelerator.h"
#include "platform/user/types.h"
#include "skin/menu_bar_skin.h"

// Deadline of the automatic hang-up, in milliseconds of the platform tick count; both 0 when
// the automatic hang-up is off.
struct IdleDeadline {
    uint32_t timeout = 0;
    uint32_t deadline = 0;
    bool Armed() const { return timeout != 0 && deadline != 0; }
};

// The content parts that the window drives; a null part is made by the window itself.
struct ContentParts {
    std::unique_ptr<NotificationArea> notifications;
    std::unique_ptr<Teaser> teaser;
    std::unique_ptr<InfoPage> infoPage;
};

class MainWindow {
public:
    // `module`: the component's count of objects and locks, held while the window lives.
    explicit MainWindow(platform::ModuleCounter* module = nullptr, ContentParts parts = {});
    ~MainWindow();
    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;

    HostObjects& Host() { return host_; }
    StatusBar& Status() { return statusBar_; }
    MenuBuilder& Menus() { return menuBuilder_; }
    InfoPage& Info() { return *infoPage_; }
    ViewFrame& Frame() { return viewFrame_; }
    NotificationArea& Notifications() { return *notifications_; }
    CommandTable& Commands() { return commandTable_; }
    const CommandStates& States() const { return commandStates_; }

    // Creates the window off-screen, hidden by the desktop's edge until the layout is ready.
    // False when it cannot be made.
    bool Create();
    // Destroys a live window; its shutdown steps run.
    void Destroy();
    // Brings the window to the front at its place: top-most and at once not top-most again,
    // shown normally, activated.
    void BringToFront();

    HWND Window() const { return hwnd_; }
    bool Exists() const;
    // The window handle as hosts keep it when the window is live, 0 otherwise.
    uint32_t Handle() const;
    // The splash window while it shows.
    HWND SplashWindow() const { return splash_.Window(); }
    bool LayoutReady() const { return layoutReady_; }

    void SetForeground(bool mayComeToFront) { foreground_ = mayComeToFront; }
    bool Foreground() const { return foreground_; }

    EGuiOnlineState OnlineState() const { return onlineState_; }
    // The kernel reports a new online state: the status bar, the menus and the content parts
    // follow, and going online arms the automatic hang-up. Dropped until the layout is ready
    // and when the state is the current one.
    void OnOnlineState(EGuiOnlineState state);

    const IdleDeadline& Deadline() const { return idle_; }
    // Deadline = now + time-out.
    void RestartIdleDeadline();
    // Switches the automatic hang-up on with this time-out (0: off) and restarts the deadline.
    void ArmIdleDeadline(uint32_t timeoutMilliseconds);

    static LRESULT WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

private:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    // The messages of the window's own table; false for those it leaves to the others.
    bool HandleOwnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
    // The messages nobody took: owner-drawn menus, teaser, notifications, command states, then
    // the frame's default handling.
    LRESULT HandleOtherMessage(UINT message, WPARAM wParam, LPARAM lParam);

    void OnCreate();
    void OnLayoutReady();
    void OnDestroy();

    void OnFrameLoaded(WPARAM text);
    void OnFrameUnloaded(WPARAM text);
    void OnOpenBrowser(WPARAM text);
    void OnUpdateCheckReady();
    LRESULT MayConnect();
    // The one-second tick: command states, the clock and the automatic hang-up.
    void OnClockTick();
    // The access-mode profile's device type and name, for the status bar.
    void RefreshAccessDevice();
    // Time-out from "AutoHangup" and "AutoHangupTimeout", in milliseconds; 0 when off.
    uint32_t ReadAutoHangupTimeout() const;
    // Traffic postpones the hang-up; a passed deadline asks the kernel to hang up.
    void CheckAutoHangup();
    void OnActivateApp(bool activated);
    bool OnSysCommand(WPARAM command);
    // A tool tip asks for its text: it may take several lines.
    bool OnNotify(LPARAM header);

    void RequestEnd();
    void NotifyKernel(int32_t code, const VARIANT& value);
    // Command 0x8019 (the kernel's settings) is offered only while the kernel shows none.
    void UpdateCommandStates();
    void RestorePosition(const RECT& desktop, const RECT& window);
    void StorePosition();
    // The frame's own layout: the status bar at the bottom, the view frame above it.
    void UpdateLayout();
    void ReleaseAccelerators();

    // Shortcuts, accelerators and the view frame's keys; true when the message was taken.
    bool PreTranslateMessage(MSG& msg);
    static LRESULT MessageHook(int code, WPARAM wParam, LPARAM lParam);

    // Frame window base.
    HWND hwnd_ = nullptr;
    HACCEL accelerators_ = nullptr;

    CommandStates commandStates_;
    HHOOK hook_ = nullptr;
    ViewFrame viewFrame_;
    std::unique_ptr<Teaser> teaser_;
    std::unique_ptr<NotificationArea> notifications_;
    MenuBarSkin menuSkin_;
    StatusBar statusBar_;
    MenuBuilder menuBuilder_;
    CommandTable commandTable_;
    CommandRouter commandRouter_{*this};
    SplashWorker splash_;
    IdleDeadline idle_;
    std::unique_ptr<InfoPage> infoPage_;
    HostObjects host_;
    EGuiOnlineState onlineState_ = EGUI_UNK;
    bool layoutReady_ = false;
    bool foreground_ = true;

    platform::ModuleCounter* module_ = nullptr;
};
