#pragma once
// A browser control as the view frame makes them: a child window that loads its window text
// (an address) with `external` as its page's external object. Its name tells it apart in the
// controls' records: "main", "keyvisual", or "view:" and the view's name.

#include <string>

#include "platform/com/dispatch.h"
#include "platform/user/styles.h"
#include "platform/user/types.h"

inline constexpr DWORD kViewStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
inline constexpr DWORD kMainBrowserStyle = kViewStyle | WS_BORDER;

// Null when the window cannot be made.
HWND CreateBrowserWindow(HWND parent, const std::string& name, const std::string& address,
                         DWORD style, const RECT& rect, IDispatch* external);
