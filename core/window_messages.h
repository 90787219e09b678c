#pragma once
// The main window's private messages and timers. Text parameters are posted texts (see
// posted_text.h) that the window takes over.

#include "platform/user/messages.h"

// The layout page's main frame "mainView" has loaded.
constexpr UINT kMainViewLoadedMessage = WM_APP + 1;
// Another frame has loaded; wParam: its name.
constexpr UINT kFrameLoadedMessage = WM_APP + 2;
// A frame was unloaded; wParam: its name.
constexpr UINT kFrameUnloadedMessage = WM_APP + 3;
// Open an address in the browser; wParam: the address.
constexpr UINT kOpenBrowserMessage = WM_APP + 5;
// The kernel's update check has finished.
constexpr UINT kUpdateCheckReadyMessage = WM_APP + 6;
// The layout page asks to end.
constexpr UINT kRequestEndMessage = WM_APP + 7;
// Whether the user may connect now: 1 or 0.
constexpr UINT kMayConnectMessage = WM_APP + 8;
// wParam: a state of the automatic dialer.
constexpr UINT kAutoDialerStateMessage = 0x8404;

// The one-second tick: clock, automatic hang-up, command states.
constexpr UINT_PTR kClockTimer = 1;
constexpr UINT kClockPeriod = 1000;
