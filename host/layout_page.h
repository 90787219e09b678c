#pragma once
// The layout page's part on the screen. The skin's layout page declares the window's commands
// and reports its main frame loaded once a browser renders it; until the browser control has a
// rendering backend, the kernel makes the same calls on the page's external object, so that
// the start window takes its place and its menus start the suite's applications.

#include <string>

#include "platform/user/types.h"

// Calls the layout page's external object in the main window `main` as the page would. True
// when every call was taken; otherwise `error` says which one failed.
bool PlayLayoutPage(HWND main, std::string& error);
