#pragma once
// The screen through GTK 3. Each top-level window becomes a GtkWindow without decorations (the
// window system draws its own frame into the raster) at the window's place on the screen,
// showing the whole raster; owned pop-ups without a caption (menus, drop-down lists) become
// override-redirect pop-ups, so that no window manager moves them or takes the focus. Mouse
// and keyboard events of those windows go to the window system's input (user/input.h), which
// routes them as usual.
//
// GTK runs on one thread, the one that called open(); the functions below are for it alone
// (quit() aside). Its GLib main loop drives that thread's messages: when the window system
// wakes the thread, and when its next timer comes due, the loop calls user::pump(). Windows of
// other threads show too (their threads run their own message loops): the screen draws copies
// of the rasters, taken when a thread presents what it painted. A modal loop of the window
// system that waits through Display::waitInModalLoop keeps the GLib loop turning.

#include <cstdint>
#include <functional>
#include <string>

#include "platform/user/types.h"

namespace platform::display::gtk {

// Connects to the screen that the environment names (DISPLAY), installs the GTK display for
// the process and lets the GLib main loop drive the calling thread's window messages. False,
// with the headless display left in place, when there is no screen to connect to. Call it
// before creating windows; once is enough.
bool open();
bool isOpen();

// Runs the GLib main loop on the thread that called open() until quit(), a WM_QUIT waiting in
// the thread's queue, or `shouldEnd` (asked after each turn of the loop) says so.
void run(const std::function<bool()>& shouldEnd = {});
// Thread-safe.
void quit();
// Turns the GLib loop until `done()` or `milliseconds` of real time have passed; returns
// done(). For tests and tools that need a bounded wait.
bool runUntil(const std::function<bool()>& done, uint32_t milliseconds);

// The GtkFixed (as a GtkWidget*) that holds a top-level window's raster at (0, 0) in window
// coordinates; a widget put there later shows above the raster (a web view). Null when the
// window is not on the screen.
void* containerOf(HWND hwnd);

// Whether a top-level window is mapped on the screen and everything presented so far has been
// drawn there.
bool isShownOnScreen(HWND hwnd);
// A PNG of what the screen shows where the window lies (gdk_pixbuf_get_from_window on the
// root window): an on-screen screenshot, other windows above it included.
bool writeScreenPng(HWND hwnd, const std::string& path, std::string* error = nullptr);

}  // namespace platform::display::gtk
