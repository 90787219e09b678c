// The built-in status bar.
#include "platform/user/controls/status_bar.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/gdi/dc.h"
#include "platform/gdi/font.h"
#include "platform/gdi/icon.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/shapes.h"
#include "platform/gdi/text.h"
#include "platform/strings/text.h"
#include "platform/user/controls/builtin_classes.h"
#include "platform/user/controls/control_drawing.h"
#include "platform/user/controls/control_states.h"
#include "platform/user/controls/tooltip.h"
#include "platform/user/messaging.h"
#include "platform/user/mouse.h"
#include "platform/user/paint.h"
#include "platform/user/styles.h"
#include "platform/user/system_colors.h"
#include "platform/user/timers.h"
#include "platform/user/window.h"
#include "platform/user/window_pos.h"

namespace platform::user {
namespace detail {
namespace {

// SB_GETBORDERS reports these three values in this order. In partRect, the first part starts
// kBorderX from the left, every part keeps kBorderY from the top and bottom, and neighbouring
// parts are kGap apart.
constexpr int kBorderX = 0;
constexpr int kBorderY = 2;
constexpr int kGap = 2;
// SB_SETPARTS accepts at most this many parts. Part indices travel in the low byte of wParam, so 0
// to 255 covers them all.
constexpr size_t kMaxParts = 256;
constexpr size_t kMaxText = 0xFFFF;  // lengths travel in 16 bits
constexpr int kTextInset = 2;
// WM_TIMER tells the delayed show from the timed hide by these ids. hideHoverTip kills both.
constexpr uintptr_t kShowTipTimer = 1;
constexpr uintptr_t kHideTipTimer = 2;
constexpr uint32_t kTipDelay = 500;
constexpr uint32_t kTipDuration = 5000;
constexpr int kCursorHeight = 20;  // a tip goes this far below the pointer

// One part of the bar. A negative right, the default -1, makes partRect use the client width. type
// holds the SBT_ bits from the high byte of SB_SETTEXT's wParam. The icon is only stored and drawn
// here, never destroyed.
struct Part {
    int right = -1;
    std::string text;
    UINT type = 0;
    std::string tip;
    HICON icon = nullptr;
};

// Per-window state passed to handle. parts starts with one part, and setParts never accepts a
// count of 0, so parts.front() always exists for WM_GETTEXT and WM_SETTEXT. hoverPart is -1 while
// the pointer is over no part. tip is created on the first show.
struct StatusState {
    std::vector<Part> parts = std::vector<Part>(1);
    int minHeight = 0;
    HFONT font = nullptr;
    int hoverPart = -1;
    HWND tip = nullptr;
};

// Allocated once and never deleted, so the registry outlives every window that uses it.
ControlStates<StatusState>& states() {
    static auto* instance = new ControlStates<StatusState>;
    return *instance;
}

DWORD styleOf(HWND hwnd) { return static_cast<DWORD>(getWindowLong(hwnd, GWL_STYLE)); }

// The paint comes through the queue, after the parent's, which may draw over its children.
void repaint(HWND hwnd) { invalidateRect(hwnd, nullptr, true); }

// The ScopedSelection block ends before releaseDC, so the DC gets its previous font back before it
// is released.
int lineHeight(HFONT font) {
    HDC dc = getDC(nullptr);
    TEXTMETRIC metrics{};
    {
        gdi::ScopedSelection selected(dc, controlFont(font));
        gdi::getTextMetrics(dc, metrics);
    }
    releaseDC(nullptr, dc);
    return metrics.tmHeight;
}

// Example: a 13-pixel line gives max(15, 16) = 16, so the bar is 20 high. With minHeight 20 it is
// 24 high.
int barHeight(const StatusState& state) {
    const int natural = std::max(lineHeight(state.font) + 2, 16);
    return std::max(natural, state.minHeight) + 2 * kBorderY;
}

// Example: with a client of 300×24 and edges {100, -1}, part 0 is {0,2,100,22} and part 1 is
// {102,2,300,22}. The right edge is clamped to the left, so an edge at or left of the previous one
// gives an empty rect, which drawPart skips. A bar lower than 4 pixels gets zero height.
RECT partRect(const StatusState& state, size_t index, SIZE client) {
    auto edge = [&](size_t i) {
        const int right = state.parts[i].right;
        return right < 0 ? static_cast<int>(client.cx) : right;
    };
    const int left = index == 0 ? kBorderX : edge(index - 1) + kGap;
    const int right = std::max(left, edge(index));
    return {left, kBorderY, right, std::max<LONG>(kBorderY, client.cy - kBorderY)};
}

// The client rect starts at 0,0, so right and bottom are the width and height.
SIZE clientSize(HWND hwnd) {
    RECT client{};
    getClientRect(hwnd, &client);
    return {client.right, client.bottom};
}

// Spans the parent's client width at its bottom (or top), as high as the bar wants to be.
void place(HWND hwnd, const StatusState& state) {
    const DWORD style = styleOf(hwnd);
    HWND parent = getParent(hwnd);
    if ((style & (CCS_NORESIZE | CCS_NOPARENTALIGN)) || parent == nullptr) return;
    RECT parentClient{};
    getClientRect(parent, &parentClient);
    const int height = barHeight(state);
    // CCS_BOTTOM (3) covers both the CCS_TOP and CCS_NOMOVEY bits. The bar goes to the top only
    // when the masked value is exactly CCS_TOP; 0, CCS_NOMOVEY and CCS_BOTTOM all put it at the
    // bottom.
    const int y = (style & CCS_BOTTOM) == CCS_TOP ? 0 : parentClient.bottom - height;
    RECT current{};
    getWindowRect(hwnd, &current);
    // The current window rect is turned into parent client coordinates so it can be compared with
    // the wanted one.
    POINT topLeft{current.left, current.top};
    screenToClient(parent, &topLeft);
    const RECT wanted{0, y, parentClient.right, y + height};
    const RECT now{topLeft.x, topLeft.y, topLeft.x + gdi::rectWidth(current),
                   topLeft.y + gdi::rectHeight(current)};
    // Moving the window sends WM_SIZE, which calls place again. Returning when nothing changed
    // ends that round trip.
    if (now == wanted) return;
    setWindowPos(hwnd, nullptr, wanted.left, wanted.top, gdi::rectWidth(wanted),
                 gdi::rectHeight(wanted), SWP_NOZORDER | SWP_NOACTIVATE);
}

// --- painting

void drawPartText(HDC dc, const Part& part, RECT area) {
    // With SBT_NOTABPARSING, tabs are not split, and the whole text is drawn left-aligned.
    if (part.type & SBT_NOTABPARSING) {
        gdi::drawText(dc, part.text, area, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_LEFT);
        return;
    }
    // At most two tabs split the text. "A\tB\tC\tD" draws "A" left, "B" centred and "C\tD" right,
    // because the third segment looks for no tab. Empty pieces are skipped, so "\tB" only centres
    // B. Each piece gets the whole area, so long pieces can overlap.
    static const UINT kAlign[3] = {DT_LEFT, DT_CENTER, DT_RIGHT};
    std::string_view rest = part.text;
    for (int segment = 0; segment < 3; ++segment) {
        const size_t tab = segment < 2 ? rest.find('\t') : std::string_view::npos;
        const std::string_view piece = rest.substr(0, tab);
        if (!piece.empty()) {
            // Each piece gets a fresh copy of the area.
            RECT rect = area;
            gdi::drawText(dc, piece, rect,
                          DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | kAlign[segment]);
        }
        if (tab == std::string_view::npos) break;
        rest = rest.substr(tab + 1);
    }
}

void drawPart(HDC dc, const Part& part, const RECT& rect) {
    if (gdi::isRectEmpty(rect)) return;
    // SBT_POPOUT lights the top-left edge and shadows the bottom-right one, so the part looks
    // raised. The default swaps the two colours, so the part looks sunken.
    if (part.type & SBT_POPOUT) {
        frame3d(dc, rect, sysColor(COLOR_3DHILIGHT), sysColor(COLOR_3DSHADOW));
    } else if (!(part.type & SBT_NOBORDERS)) {
        frame3d(dc, rect, sysColor(COLOR_3DSHADOW), sysColor(COLOR_3DHILIGHT));
    }
    // Example: the rect {0,2,100,22} gives inner {1,3,99,21}. Text then runs from x 3 to 97, or
    // from 21 after a 16-pixel icon.
    RECT inner = gdi::inflateRect(rect, -1, -1);
    int x = inner.left + kTextInset;
    if (part.icon != nullptr) {
        const SIZE size = gdi::iconSize(part.icon);
        gdi::drawIcon(dc, x, inner.top + (gdi::rectHeight(inner) - size.cy) / 2, part.icon);
        x += size.cx + kTextInset;
    }
    RECT textArea{x, inner.top, inner.right - kTextInset, inner.bottom};
    if (!gdi::isRectEmpty(textArea)) drawPartText(dc, part, textArea);
}

void paint(HWND hwnd, const StatusState& state) {
    PAINTSTRUCT ps{};
    HDC dc = beginPaint(hwnd, &ps);
    if (dc == nullptr) return;
    const SIZE client = clientSize(hwnd);
    // WM_ERASEBKGND erases nothing, so the whole client is filled here before the parts are drawn
    // transparently on it.
    fillColor(dc, {0, 0, client.cx, client.cy}, sysColor(COLOR_3DFACE));
    gdi::ScopedSelection font(dc, controlFont(state.font));
    gdi::setBkMode(dc, TRANSPARENT);
    gdi::setTextColor(dc, sysColor(COLOR_BTNTEXT));
    for (size_t i = 0; i < state.parts.size(); ++i) {
        drawPart(dc, state.parts[i], partRect(state, i, client));
    }
    endPaint(hwnd, &ps);
}

// --- tool tips

int partAt(HWND hwnd, const StatusState& state, POINT point) {
    // The first part whose rect holds the point wins. The gaps and borders give -1.
    const SIZE client = clientSize(hwnd);
    for (size_t i = 0; i < state.parts.size(); ++i) {
        if (gdi::ptInRect(partRect(state, i, client), point)) return static_cast<int>(i);
    }
    return -1;
}

// A tip shows for a part with a tip text whose own text is missing or does not fit.
bool wantsTip(HWND hwnd, const StatusState& state, int index) {
    if (index < 0 || static_cast<size_t>(index) >= state.parts.size()) return false;
    const Part& part = state.parts[static_cast<size_t>(index)];
    if (part.tip.empty()) return false;
    if (part.text.empty()) return true;
    // The room is the part's rect less its 1-pixel frame and the text inset on each side, the same
    // width drawPart leaves for text. An icon takes its width plus one more inset. The text is
    // measured as one string, tabs included.
    RECT room = gdi::inflateRect(partRect(state, static_cast<size_t>(index), clientSize(hwnd)),
                                 -1 - kTextInset, 0);
    if (part.icon != nullptr) room.left += gdi::iconSize(part.icon).cx + kTextInset;
    HDC dc = getDC(nullptr);
    SIZE extent{};
    {
        gdi::ScopedSelection font(dc, controlFont(state.font));
        extent = gdi::textExtent(dc, part.text);
    }
    releaseDC(nullptr, dc);
    return extent.cx > gdi::rectWidth(room);
}

// hoverPart is kept; callers that leave the part reset it themselves.
void hideHoverTip(HWND hwnd, StatusState& state) {
    killTimer(hwnd, kShowTipTimer);
    killTimer(hwnd, kHideTipTimer);
    if (state.tip != nullptr) hideTip(state.tip);
}

void showHoverTip(HWND hwnd, StatusState& state) {
    killTimer(hwnd, kShowTipTimer);
    // The first check avoids creating a tip window for nothing. The second, after the
    // notification, catches a text or tip that the parent changed while it handled it.
    if (!wantsTip(hwnd, state, state.hoverPart)) return;
    if (!isWindow(state.tip)) state.tip = createTipWindow(hwnd);
    // The parent may set the tip up before it shows.
    NMHDR request{state.tip, static_cast<UINT_PTR>(state.hoverPart), TTN_GETDISPINFO};
    if (HWND parent = getParent(hwnd))
        sendMessage(parent, WM_NOTIFY, getWindowLong(hwnd, GWL_ID),
                    reinterpret_cast<LPARAM>(&request));
    if (!wantsTip(hwnd, state, state.hoverPart)) return;
    const POINT cursor = getCursorPos();
    showTip(state.tip, state.parts[static_cast<size_t>(state.hoverPart)].tip,
            {cursor.x, cursor.y + kCursorHeight}, cursor.y);
    // Without this timer, the tip stays up until the pointer leaves the part.
    setTimer(hwnd, kHideTipTimer, kTipDuration);
}

void hover(HWND hwnd, StatusState& state, LPARAM lParam) {
    // Without SBARS_TOOLTIPS, hoverPart stays -1, and no timer or leave tracking is set up.
    if (!(styleOf(hwnd) & SBARS_TOOLTIPS)) return;
    const int part = partAt(hwnd, state, {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
    // Moving within the same part does not restart the 500 ms delay.
    if (part == state.hoverPart) return;
    hideHoverTip(hwnd, state);
    state.hoverPart = part;
    if (part >= 0) {
        // The leave request lets WM_MOUSELEAVE hide the tip and reset hoverPart when the pointer
        // leaves the bar.
        trackMouseLeave(hwnd);
        if (wantsTip(hwnd, state, part)) setTimer(hwnd, kShowTipTimer, kTipDelay);
    }
}

// A shown tip follows changes of its part.
void refreshTip(HWND hwnd, StatusState& state, size_t index) {
    // Only a visible tip over this part is updated. A pending show timer checks again in
    // showHoverTip anyway.
    if (state.hoverPart != static_cast<int>(index) || !isWindowVisible(state.tip)) return;
    if (wantsTip(hwnd, state, state.hoverPart)) {
        setWindowText(state.tip, state.parts[index].tip);
        // Showing again re-asks the parent and restarts the 5 s hide timer.
        showHoverTip(hwnd, state);
    } else {
        hideHoverTip(hwnd, state);
    }
}

// --- messages

// Longer texts are cut (between characters) to what a length can tell.
std::string clipped(std::string_view text) {
    if (text.size() <= kMaxText) return std::string(text);
    size_t end = kMaxText;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return std::string(text.substr(0, end));
}

LRESULT setText(HWND hwnd, StatusState& state, WPARAM wParam, LPARAM lParam) {
    // The low byte is the part, and the high byte holds the SBT_ bits. Example: 0x0201 makes part
    // 1 raised. An owner-drawn request fails before anything changes.
    const size_t index = wParam & 0xFF;
    const UINT type = static_cast<UINT>(wParam) & 0xFF00;
    if (index >= state.parts.size() || (type & SBT_OWNERDRAW)) return FALSE;
    const char* text = reinterpret_cast<const char*>(lParam);
    // A null text empties the part.
    state.parts[index].text = clipped(text != nullptr ? text : "");
    state.parts[index].type = type;
    repaint(hwnd);
    refreshTip(hwnd, state, index);
    return TRUE;
}

// Example: "Ready" with SBT_POPOUT answers MAKELPARAM(5, 0x0200). A missing part answers 0.
LRESULT textInfo(const StatusState& state, WPARAM wParam) {
    const size_t index = wParam & 0xFF;
    if (index >= state.parts.size()) return 0;
    const Part& part = state.parts[index];
    return MAKELPARAM(static_cast<WORD>(std::min<size_t>(part.text.size(), 0xFFFF)),
                      static_cast<WORD>(part.type));
}

LRESULT getText(const StatusState& state, WPARAM wParam, LPARAM lParam) {
    const size_t index = wParam & 0xFF;
    auto* buffer = reinterpret_cast<char*>(lParam);
    if (index >= state.parts.size()) return 0;
    if (buffer != nullptr) {
        // The caller sized the buffer with SB_GETTEXTLENGTH, as the message has no size.
        const std::string& text = state.parts[index].text;
        // The terminating 0 is copied too, so the buffer needs the length + 1 bytes.
        std::memcpy(buffer, text.c_str(), text.size() + 1);
    }
    return textInfo(state, wParam);
}

LRESULT setParts(HWND hwnd, StatusState& state, WPARAM count, LPARAM lParam) {
    const auto* edges = reinterpret_cast<const int*>(lParam);
    if (count == 0 || count > kMaxParts || edges == nullptr) return FALSE;
    // Resizing keeps the texts, types, icons and tips of parts that remain; added parts start
    // empty. Exactly count edges are read from lParam.
    state.parts.resize(count);
    for (size_t i = 0; i < count; ++i) state.parts[i].right = edges[i];
    // A hovered part that no longer exists loses its tip.
    if (state.hoverPart >= static_cast<int>(count)) {
        hideHoverTip(hwnd, state);
        state.hoverPart = -1;
    }
    repaint(hwnd);
    return TRUE;
}

// At most room edges are copied, but the full count is returned, so a call with a null buffer
// learns the count.
LRESULT getParts(const StatusState& state, WPARAM room, LPARAM lParam) {
    auto* edges = reinterpret_cast<int*>(lParam);
    if (edges != nullptr) {
        for (size_t i = 0; i < std::min<size_t>(room, state.parts.size()); ++i) {
            edges[i] = state.parts[i].right;
        }
    }
    return static_cast<LRESULT>(state.parts.size());
}

LRESULT setTip(HWND hwnd, StatusState& state, WPARAM wParam, std::string_view text) {
    const size_t index = wParam & 0xFF;
    if (index >= state.parts.size()) return FALSE;
    // The tip is not drawn in the bar, so no repaint is needed, only a shown tip's update.
    state.parts[index].tip = clipped(text);
    refreshTip(hwnd, state, index);
    return TRUE;
}

LRESULT getTip(const StatusState& state, WPARAM wParam, LPARAM lParam) {
    // The high word is the buffer size, terminator included. Example: tip "Saved" with size 4
    // copies "Sav" and returns 3; size 0 returns 0 and writes nothing.
    const size_t index = LOWORD(wParam);
    const size_t size = HIWORD(wParam);
    auto* buffer = reinterpret_cast<char*>(lParam);
    if (index >= state.parts.size() || buffer == nullptr || size == 0) return 0;
    const std::string& tip = state.parts[index].tip;
    const size_t count = std::min(tip.size(), size - 1);
    std::memcpy(buffer, tip.data(), count);
    buffer[count] = '\0';
    return static_cast<LRESULT>(count);
}

LRESULT getRect(HWND hwnd, const StatusState& state, WPARAM wParam, LPARAM lParam) {
    auto* rect = reinterpret_cast<RECT*>(lParam);
    // wParam is compared whole here, without the low-byte mask that SB_SETTEXT applies.
    if (wParam >= state.parts.size() || rect == nullptr) return FALSE;
    *rect = partRect(state, wParam, clientSize(hwnd));
    return TRUE;
}

LRESULT setIcon(HWND hwnd, StatusState& state, WPARAM wParam, LPARAM lParam) {
    if (wParam >= state.parts.size()) return FALSE;
    // A null lParam removes the icon. Text then starts again just after the inset.
    state.parts[wParam].icon = reinterpret_cast<HICON>(lParam);
    repaint(hwnd);
    refreshTip(hwnd, state, wParam);
    return TRUE;
}

LRESULT copyPartZero(const StatusState& state, WPARAM size, LPARAM lParam) {
    auto* buffer = reinterpret_cast<char*>(lParam);
    // Answers from part 0, so WM_GETTEXT returns what the bar shows there. The count excludes the
    // terminator.
    if (buffer == nullptr || size == 0) return 0;
    const std::string& text = state.parts.front().text;
    const size_t count = std::min<size_t>(text.size(), size - 1);
    std::memcpy(buffer, text.data(), count);
    buffer[count] = '\0';
    return static_cast<LRESULT>(count);
}

LRESULT handle(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, StatusState& state) {
    switch (message) {
        case WM_CREATE: {
            const auto* create = reinterpret_cast<const CREATESTRUCT*>(lParam);
            if (create != nullptr && create->lpszName != nullptr) {
                // The window name becomes the first part's text before the bar places itself.
                state.parts.front().text = create->lpszName;
            }
            place(hwnd, state);
            return 0;
        }
        case WM_SIZE:
            place(hwnd, state);
            return 0;
        case WM_PAINT:
            paint(hwnd, state);
            return 0;
        case WM_ERASEBKGND:
            // Returning 1 leaves the background to paint, which fills it anyway.
            return 1;
        case WM_MOUSEMOVE:
            hover(hwnd, state, lParam);
            return 0;
        case WM_MOUSELEAVE:
            hideHoverTip(hwnd, state);
            state.hoverPart = -1;
            return 0;
        case WM_TIMER:
            if (wParam == kShowTipTimer) showHoverTip(hwnd, state);
            if (wParam == kHideTipTimer) hideHoverTip(hwnd, state);
            return 0;
        case WM_DESTROY:
            hideHoverTip(hwnd, state);
            // The tip window belongs to the bar and goes with it.
            if (isWindow(state.tip)) destroyWindow(state.tip);
            state.tip = nullptr;
            return 0;
        case WM_SETFONT:
            state.font = reinterpret_cast<HFONT>(wParam);
            // The bar's height depends on the font, so it places itself again. It repaints only
            // when lParam asks.
            place(hwnd, state);
            if (lParam != 0) repaint(hwnd);
            return 0;
        case WM_GETFONT:
            return reinterpret_cast<LRESULT>(state.font);
        case WM_SETTEXT:
            // The default handler keeps the window text too. Part 0 is then set with type 0, which
            // clears any SBT_ bits it had.
            defWindowProc(hwnd, message, wParam, lParam);
            return setText(hwnd, state, 0, lParam);
        case WM_GETTEXT:
            return copyPartZero(state, wParam, lParam);
        case WM_GETTEXTLENGTH:
            return static_cast<LRESULT>(state.parts.front().text.size());
        case SB_SETTEXT:
            return setText(hwnd, state, wParam, lParam);
        case SB_GETTEXT:
            return getText(state, wParam, lParam);
        case SB_GETTEXTLENGTH:
            return textInfo(state, wParam);
        case SB_SETPARTS:
            return setParts(hwnd, state, wParam, lParam);
        case SB_GETPARTS:
            return getParts(state, wParam, lParam);
        case SB_GETBORDERS: {
            auto* borders = reinterpret_cast<int*>(lParam);
            if (borders == nullptr) return FALSE;
            borders[0] = kBorderX;
            borders[1] = kBorderY;
            borders[2] = kGap;
            return TRUE;
        }
        case SB_SETMINHEIGHT:
            // Clamped to 0x7FFF so the height stays positive when added to the line height.
            state.minHeight = static_cast<int>(std::min<WPARAM>(wParam, 0x7FFF));
            place(hwnd, state);
            return 0;
        case SB_GETRECT:
            return getRect(hwnd, state, wParam, lParam);
        case SB_SETICON:
            return setIcon(hwnd, state, wParam, lParam);
        case SB_GETICON:
            return wParam < state.parts.size() ? reinterpret_cast<LRESULT>(state.parts[wParam].icon)
                                               : 0;
        case SB_SETTIPTEXT: {
            const char* text = reinterpret_cast<const char*>(lParam);
            return setTip(hwnd, state, wParam, text != nullptr ? std::string_view(text) : "");
        }
        case SB_SETTIPTEXTW: {
            const auto* text = reinterpret_cast<const char16_t*>(lParam);
            // The UTF-16 text is converted to UTF-8 before it is stored like SB_SETTIPTEXT's.
            return setTip(hwnd, state, wParam, text != nullptr ? toUtf8(text) : "");
        }
        case SB_GETTIPTEXT:
            return getTip(state, wParam, lParam);
        default:
            return defWindowProc(hwnd, message, wParam, lParam);
    }
}

}  // namespace

LRESULT statusBarProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // Each message goes to handle together with this window's StatusState.
    return states().dispatch(hwnd, message, wParam, lParam, handle);
}

}  // namespace detail

HWND createStatusBar(DWORD style, std::string_view text, HWND parent, UINT id) {
    // The size and position are zero. WM_CREATE's place sets the real ones unless CCS_NORESIZE or
    // CCS_NOPARENTALIGN is given.
    return createWindow(0, STATUSCLASSNAME, text, style, 0, 0, 0, 0, parent, childId(id));
}

std::string statusBarText(HWND bar, int part) {
    // Only 0 to 255 fit the low byte that carries the part index.
    if (part < 0 || part > 0xFF) return {};
    const auto info = sendMessage(bar, SB_GETTEXTLENGTH, static_cast<WPARAM>(part), 0);
    // One more byte holds the terminator that SB_GETTEXT writes. The resize then drops it.
    std::string text(static_cast<size_t>(LOWORD(info)) + 1, '\0');
    sendMessage(bar, SB_GETTEXT, static_cast<WPARAM>(part), reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<size_t>(LOWORD(info)));
    return text;
}

std::string statusBarTipText(HWND bar, int part) {
    if (part < 0 || part > 0xFF) return {};
    std::string text(0xFFFF, '\0');
    // The buffer size goes in the high word. The string is trimmed to the count copied, and a
    // failure gives an empty text.
    const auto copied = sendMessage(bar, SB_GETTIPTEXT, MAKEWPARAM(static_cast<WORD>(part), 0xFFFF),
                                    reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<size_t>(std::max<LRESULT>(copied, 0)));
    return text;
}

}  // namespace platform::user
