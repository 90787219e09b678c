#pragma once
// Inside the window system: the built-in window classes. They are registered while the
// platform library loads, so that every module finds "BUTTON", "STATIC" and the status bar
// from the start and may superclass them (classInfo, window_class.h).

#include "platform/user/types.h"

namespace platform::user::detail {

constexpr const char* kMenuClassName = "#32768";
constexpr const char* kTooltipClassName = "tooltips_class32";
// Not "#32770": that name belongs to the dialogs.
constexpr const char* kMessageBoxClassName = "DashportMessageBox";

LRESULT buttonProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT staticProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT statusBarProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT tooltipProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT menuPopupProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT messageBoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
int menuPopupWindowBytes();
int tooltipWindowBytes();
int messageBoxWindowBytes();

// True when every built-in class is registered (once per process).
bool registerBuiltInClasses();

}  // namespace platform::user::detail
