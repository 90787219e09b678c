#pragma once
// What the kernel reads off the start window in scripted runs, one line per item: the status
// bar's seven fields and the menu bar with its pop-ups.

#include <string>
#include <vector>

#include "platform/user/types.h"

// The status bar is the main window's child with this identifier.
constexpr int kStatusBarId = 0xE801;

// One line per field, e.g. `field 4 extra: "IP" +100 tip: ""`: the text without its trailing
// blanks, their number, the tool tip; the icon field also says "icon: no" or "icon: yes" with
// the icon's size and a hash of its pixels, e.g. `icon: yes 16x16 #1F03A2C4` (another field
// only when it has one). A field the bar lacks reads `field 3 onlstate:
// missing`. False with a reason when `main` has no status bar.
bool DescribeStatusBar(HWND main, std::vector<std::string>& lines, std::string& error);

// One line per entry, two blanks of indent per pop-up level: `0x801B "text" enabled`, then
// "checked" and "owner-drawn" when they apply; a sub-menu's entry reads `popup "text" ...` and
// its entries follow; a separator reads `separator`. Identifiers are hexadecimal. False with a
// reason when `main` has no menu bar.
bool DescribeMenuBar(HWND main, std::vector<std::string>& lines, std::string& error);

// The window tree: first the main window with its descendants, then every other shown
// top-level window of the calling thread (dialogs, drop-downs, pop-ups) with theirs, each
// depth-first in z-order, two blanks of indent per level:
// `CLASS id=ID rect=L,T,R,B visible|hidden enabled|disabled text="TEXT"`, the rectangle in the
// main window's client coordinates (those of `click` and `move`), the text C-escaped. False with
// a reason when there is no main window.
bool DescribeWindows(HWND main, std::vector<std::string>& lines, std::string& error);

// What a dialog shows: its caption, its message (the message dialog's text, else the header's
// title) and its push buttons' captions (the text before any "#"), joined by "|".
struct DialogReading {
    std::string title;
    std::string message;
    std::string captions;
};
DialogReading ReadDialog(HWND dialog);
// The dialog's push button whose caption is `caption`; 0 when none.
HWND DialogButton(HWND dialog, const std::string& caption);
