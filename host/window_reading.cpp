/*
 * Reads the component's windows back as text lines for scripted checks: the window tree, the
 * status bar fields, the menu bar with every pop-up, and the open dialog's title, message and push
 * buttons. Each Describe function appends to the caller's lines, and returns false with a reason
 * when there is no main window or the window lacks the part asked for. Coordinates are given in
 * the main window's client space and texts as C-quoted strings, so two readings can be compared
 * line by line.
 */
#include "host/window_reading.h"

#include <cstdio>

#include "platform/com/variant.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/brush.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/icon.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/shapes.h"
#include "platform/user/controls/menu.h"
#include "platform/user/controls/status_bar.h"
#include "platform/user/desktop.h"
#include "platform/user/messaging.h"
#include "platform/user/window.h"
#include "platform/user/window_pos.h"

namespace gdi = platform::gdi;
namespace user = platform::user;

namespace {

// Names of the seven status bar parts by position. DescribeStatusBar indexes this array up to
// kFieldCount, so the two must agree, and kIconField is the last entry.
constexpr const char* kFieldNames[] = {"help",  "uprof", "aprof", "onlstate",
                                       "extra", "clock", "icon"};
constexpr int kFieldCount = 7;
constexpr int kIconField = 6;
// Deeper than any menu bar goes; a pop-up that contains itself stops here.
constexpr int kMaxMenuDepth = 16;
// Larger icons are not drawn to be told apart: no status bar shows one.
constexpr int kMaxIconSide = 256;

// What an icon shows, as its size and a hash of its pixels drawn over magenta: two readings
// tell two pictures apart without naming them.
std::string iconPrint(HICON icon) {
    const SIZE size = gdi::iconSize(icon);
    // An empty or oversized icon is reported as present, without a hash.
    if (size.cx <= 0 || size.cy <= 0 || size.cx > kMaxIconSide || size.cy > kMaxIconSide)
        return "yes";
    gdi::UniqueDC dc(gdi::createCompatibleDC(nullptr));
    gdi::UniqueBitmap surface(gdi::createCompatibleBitmap(nullptr, size.cx, size.cy));
    gdi::UniqueBrush background(gdi::createSolidBrush(RGB(255, 0, 255)));
    if (!dc || !surface || !background) return "yes";
    gdi::ScopedSelection selected(dc.get(), surface.get());
    // The magenta fill gives transparent pixels a fixed colour, so the same picture always hashes
    // the same.
    gdi::fillRect(dc.get(), {0, 0, size.cx, size.cy}, background.get());
    gdi::drawIcon(dc.get(), 0, 0, icon);
    uint32_t hash = 2166136261u;  // FNV-1a
    for (int y = 0; y < size.cy; ++y) {
        for (int x = 0; x < size.cx; ++x) {
            const COLORREF pixel = gdi::getPixel(dc.get(), x, y);
            // Each pixel feeds its three low bytes into the hash, low byte first: the red, green
            // and blue of the COLORREF.
            for (int shift = 0; shift < 24; shift += 8) {
                hash = (hash ^ ((pixel >> shift) & 0xFF)) * 16777619u;
            }
        }
    }
    char text[48];
    std::snprintf(text, sizeof text, "yes %dx%d #%08X", static_cast<int>(size.cx),
                  static_cast<int>(size.cy), hash);
    // A 16 by 16 icon reads as "yes 16x16 #" followed by eight hex digits.
    return text;
}

std::string fieldLine(HWND bar, int part) {
    std::string text = user::statusBarText(bar, part);
    // Trailing blanks are cut and counted: "Ready  " gives "Ready" +2, and "   " gives "" +3.
    const size_t kept = text.find_last_not_of(' ') + 1;  // npos + 1 is 0: all blanks
    const size_t blanks = text.size() - kept;
    text.resize(kept);
    std::string line = "field " + std::to_string(part) + " " + kFieldNames[part] + ": " +
                       platform::quoteC(text) + " +" + std::to_string(blanks) +
                       " tip: " + platform::quoteC(user::statusBarTipText(bar, part));
    const auto icon =
        reinterpret_cast<HICON>(user::sendMessage(bar, SB_GETICON, static_cast<WPARAM>(part), 0));
    // The icon is reported for any part that has one. The icon field always reports it, saying
    // "no" when there is none.
    if (icon || part == kIconField) line += " icon: " + (icon ? iconPrint(icon) : "no");
    return line;
}

std::string hexId(UINT id) {
    char text[16];
    // At least four hex digits: id 100 prints as 0x0064.
    std::snprintf(text, sizeof text, "0x%04X", id);
    return text;
}

std::string entryLine(HMENU menu, int position, const MENUITEMINFO& info) {
    if (info.fType & MFT_SEPARATOR) return "separator";
    // A pop-up is shown as "popup" instead of an id, since its entry carries a sub-menu.
    std::string line = info.hSubMenu ? "popup" : hexId(info.wID);
    line +=
        " " + platform::quoteC(user::menuString(menu, static_cast<UINT>(position), MF_BYPOSITION));
    // Greyed wins over disabled when both bits are set, and exactly one state word is written.
    if (info.fState & MF_GRAYED) {
        line += " greyed";
    } else if (info.fState & MF_DISABLED) {
        line += " disabled";
    } else {
        line += " enabled";
    }
    if (info.fState & MFS_CHECKED) line += " checked";
    if (info.fType & MFT_OWNERDRAW) line += " owner-drawn";
    return line;
}

// Each pop-up is described as it shows when it opens: its window sets the command states then.
void describeMenu(HWND owner, HMENU menu, int depth, std::vector<std::string>& lines) {
    const std::string indent(static_cast<size_t>(depth) * 2, ' ');
    const int count = user::getMenuItemCount(menu);
    for (int position = 0; position < count; ++position) {
        MENUITEMINFO info;
        info.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID | MIIM_SUBMENU;
        // An entry whose info cannot be read is skipped and gets no line.
        if (!user::getMenuItemInfo(menu, static_cast<UINT>(position), true, info)) continue;
        lines.push_back(indent + entryLine(menu, position, info));
        if (!info.hSubMenu) continue;
        // With kMaxMenuDepth at 16, pop-ups at depth 15 are listed but not opened, and a "..."
        // line stands for their contents.
        if (depth + 1 >= kMaxMenuDepth) {
            lines.push_back(indent + "  ...");
            continue;
        }
        // WM_INITMENUPOPUP goes to the owner before the pop-up is read, so its enabled and checked
        // states are the ones the window would set on opening it.
        user::sendMessage(owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(info.hSubMenu),
                          static_cast<LPARAM>(position));
        describeMenu(owner, info.hSubMenu, depth + 1, lines);
    }
}

// Deeper than any window tree goes.
constexpr int kMaxWindowDepth = 32;

std::string windowLine(HWND hwnd, HWND main) {
    RECT rect{};
    user::getWindowRect(hwnd, &rect);
    POINT corners[2] = {{rect.left, rect.top}, {rect.right, rect.bottom}};
    // Screen corners are mapped into the main window's client coordinates, also for windows that
    // lie outside it.
    user::mapWindowPoints(nullptr, main, corners, 2);
    char place[96];
    std::snprintf(place, sizeof place, " rect=%d,%d,%d,%d", static_cast<int>(corners[0].x),
                  static_cast<int>(corners[0].y), static_cast<int>(corners[1].x),
                  static_cast<int>(corners[1].y));
    const auto style = static_cast<DWORD>(user::getWindowLong(hwnd, GWL_STYLE));
    const bool child = (style & WS_CHILD) != 0;
    // Only child windows report a control id; top-level windows print id=0.
    return user::className(hwnd) + " id=" + std::to_string(child ? user::getDlgCtrlID(hwnd) : 0) +
           place + ((style & WS_VISIBLE) ? " visible" : " hidden") +
           (user::isWindowEnabled(hwnd) ? " enabled" : " disabled") +
           " text=" + platform::quoteC(user::windowText(hwnd));
}

void describeTree(HWND hwnd, HWND main, int depth, std::vector<std::string>& lines) {
    lines.push_back(std::string(static_cast<size_t>(depth) * 2, ' ') + windowLine(hwnd, main));
    // The children of a window at depth 31 are not listed.
    if (depth + 1 >= kMaxWindowDepth) return;
    for (HWND child = user::getWindow(hwnd, GW_CHILD); child;
         child = user::getWindow(child, GW_HWNDNEXT))
        describeTree(child, main, depth + 1, lines);
}

}  // namespace

bool DescribeWindows(HWND main, std::vector<std::string>& lines, std::string& error) {
    if (main == nullptr || !user::isWindow(main)) {
        error = "there is no main window";
        return false;
    }
    describeTree(main, main, 0, lines);
    const DWORD thread = user::currentThreadId();
    // After the main tree come the other shown top-level windows of this thread, such as dialogs,
    // each as its own tree at depth 0.
    for (HWND top = user::getWindow(user::desktopWindow(), GW_CHILD); top;
         top = user::getWindow(top, GW_HWNDNEXT)) {
        if (top == main || user::windowThreadId(top) != thread || !user::isWindowVisible(top))
            continue;
        describeTree(top, main, 0, lines);
    }
    return true;
}

namespace {

// The message dialog's text carries this identifier; the header window is the dialog frame's.
constexpr int kMessageTextId = 1002;
constexpr int kDialogHeaderId = 65197;

std::string captionOf(HWND button) {
    const std::string text = user::windowText(button);
    // The caption is the text before the first "#": "OK#1" gives "OK", and a text without "#" is
    // kept whole.
    return text.substr(0, text.find('#'));
}

bool isPushButton(HWND child) {
    // Only buttons that answer WM_GETDLGCODE as a default or plain push button count, so check
    // boxes and radio buttons are left out.
    return user::className(child) == "Button" && (user::sendMessage(child, WM_GETDLGCODE, 0, 0) &
                                                  (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0;
}

}  // namespace

DialogReading ReadDialog(HWND dialog) {
    DialogReading reading;
    reading.title = user::windowText(dialog);
    std::string header;
    for (HWND child = user::getWindow(dialog, GW_CHILD); child;
         child = user::getWindow(child, GW_HWNDNEXT)) {
        const int id = user::getDlgCtrlID(child);
        if (id == kMessageTextId) reading.message = user::windowText(child);
        if (id == kDialogHeaderId) header = user::windowText(child);
        if (!isPushButton(child)) continue;
        if (!reading.captions.empty()) reading.captions += "|";
        // Captions are joined in child order, as in "Yes|No".
        reading.captions += captionOf(child);
    }
    // When there is no message text child, or it is empty, the header's text stands for the
    // message.
    if (reading.message.empty()) reading.message = header;
    return reading;
}

HWND DialogButton(HWND dialog, const std::string& caption) {
    if (!dialog || !user::isWindow(dialog)) return nullptr;
    // Returns the first push button whose caption matches exactly, case included.
    for (HWND child = user::getWindow(dialog, GW_CHILD); child;
         child = user::getWindow(child, GW_HWNDNEXT))
        if (isPushButton(child) && captionOf(child) == caption) return child;
    return nullptr;
}

bool DescribeStatusBar(HWND main, std::vector<std::string>& lines, std::string& error) {
    HWND bar = main ? user::getDlgItem(main, kStatusBarId) : nullptr;
    if (bar == nullptr) {
        error = main ? "the main window has no status bar" : "there is no main window";
        return false;
    }
    const auto parts = static_cast<int>(user::sendMessage(bar, SB_GETPARTS, 0, 0));
    // Always seven lines: parts beyond the bar's count read "missing", so a short bar still shows
    // every field name.
    for (int part = 0; part < kFieldCount; ++part) {
        lines.push_back(part < parts ? fieldLine(bar, part)
                                     : "field " + std::to_string(part) + " " + kFieldNames[part] +
                                           ": missing");
    }
    return true;
}

bool DescribeMenuBar(HWND main, std::vector<std::string>& lines, std::string& error) {
    HMENU menu = main ? user::getMenu(main) : nullptr;
    if (menu == nullptr || !user::isMenu(menu)) {
        error = main ? "the main window has no menu bar" : "there is no main window";
        return false;
    }
    describeMenu(main, menu, 0, lines);
    return true;
}
