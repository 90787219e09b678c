#pragma once
// A tool tip that asks its parent for its text (WM_NOTIFY with TTN_GETDISPINFO), with the
// Windows layouts and values. The window answers by letting the tip wrap its lines.

#include "platform/user/messages.h"
#include "platform/user/types.h"

// lParam of WM_NOTIFY: who sends which notification.
struct NotifyHeader {
    HWND hwndFrom;
    UINT_PTR idFrom;
    UINT code;
};

constexpr UINT kToolTipTextRequest = static_cast<UINT>(-520);  // TTN_GETDISPINFO
constexpr UINT kSetToolTipMaxWidth = WM_USER + 24;             // TTM_SETMAXTIPWIDTH
