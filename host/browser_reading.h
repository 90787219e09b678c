#pragma once
// What the kernel reads off the browser controls in scripted runs, one line per item.

#include <string>
#include <vector>

#include "platform/user/types.h"

// Every inner HTML set on an element of any control, oldest first: `FRAME SECTION "HTML"`,
// the HTML C-escaped.
std::vector<std::string> DescribeSections();

// Every navigation asked of any control, oldest first: the control's name (or `#N` when it has
// none), the address in quotes, the flags in hexadecimal and the target frame in quotes, e.g.
// `main "file:///x/vexa50.htm" 0x0 ""`.
std::vector<std::string> DescribeNavigations();

// The layout's free views, by name: `NAME X Y WIDTH HEIGHT visible|hidden "ADDRESS"`, the
// position in the view frame. False with a reason when `main` has no main browser.
bool DescribeViews(HWND main, std::vector<std::string>& lines, std::string& error);
