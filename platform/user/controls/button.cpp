// The built-in button control.
#include "platform/user/controls/button.h"

#include <algorithm>
#include <string>

#include "platform/gdi/brush.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/font.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/pen.h"
#include "platform/gdi/shapes.h"
#include "platform/gdi/text.h"
#include "platform/user/controls/builtin_classes.h"
#include "platform/user/controls/control_drawing.h"
#include "platform/user/controls/control_states.h"
#include "platform/user/focus.h"
#include "platform/user/keys.h"
#include "platform/user/messaging.h"
#include "platform/user/mouse.h"
#include "platform/user/owner_draw.h"
#include "platform/user/paint.h"
#include "platform/user/styles.h"
#include "platform/user/system_colors.h"
#include "platform/user/window.h"
#include "platform/user/window_pos.h"

namespace platform::user::detail {
namespace {

constexpr int kBoxSize = 13;  // the check box's square and the radio button's circle
// Pixels between the box and the caption.
constexpr int kTextGap = 4;

// Per-window state. check holds BST_UNCHECKED, BST_CHECKED or BST_INDETERMINATE. pushed is the
// sunken look. spaceDown marks a press started by the space bar. font is the handle from
// WM_SETFONT, null until one comes.
struct ButtonState {
    LRESULT check = BST_UNCHECKED;
    bool pushed = false;
    bool focused = false;
    bool spaceDown = false;
    HFONT font = nullptr;
};

ControlStates<ButtonState>& states() {
    static auto* instance = new ControlStates<ButtonState>;
    return *instance;
}

// The type is read from the style at each message, so a BM_SETSTYLE takes effect at once.
DWORD typeOf(HWND hwnd) { return static_cast<DWORD>(getWindowLong(hwnd, GWL_STYLE)) & BS_TYPEMASK; }

bool isCheckBox(DWORD type) {
    return type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_3STATE ||
           type == BS_AUTO3STATE;
}
bool isRadio(DWORD type) { return type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON; }

// The paint comes through the queue, after the parent's, which may draw over its children.
void repaint(HWND hwnd) { invalidateRect(hwnd, nullptr, false); }

// The control id goes in the low word and the code in the high word; a button without a parent
// tells no one.
void notifyParent(HWND hwnd, WORD code) {
    HWND parent = getParent(hwnd);
    if (parent == nullptr) return;
    sendMessage(parent, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(getDlgCtrlID(hwnd)), code),
                reinterpret_cast<LPARAM>(hwnd));
}

// The radio buttons of the button's group: back to the nearest WS_GROUP sibling, then on to
// the next one (not included).
void checkInGroup(HWND hwnd) {
    // Walks back until a sibling has WS_GROUP; if none before it does, the group starts at the
    // first sibling.
    HWND first = hwnd;
    while (!(getWindowLong(first, GWL_STYLE) & WS_GROUP)) {
        HWND previous = getWindow(first, GW_HWNDPREV);
        if (previous == nullptr) break;
        first = previous;
    }
    for (HWND sibling = first; sibling != nullptr; sibling = getWindow(sibling, GW_HWNDNEXT)) {
        // Stops at the next WS_GROUP sibling and skips controls that do not answer
        // DLGC_RADIOBUTTON, so other controls in the group are left alone.
        if (sibling != first && (getWindowLong(sibling, GWL_STYLE) & WS_GROUP)) break;
        if (!(sendMessage(sibling, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON)) continue;
        // Going through BM_SETCHECK lets each radio button update its own tab stop and repaint.
        sendMessage(sibling, BM_SETCHECK, sibling == hwnd ? BST_CHECKED : BST_UNCHECKED, 0);
    }
}

// What a click does before the parent hears of it.
void clickAction(HWND hwnd, const ButtonState& state) {
    switch (typeOf(hwnd)) {
        case BS_AUTOCHECKBOX:
            sendMessage(hwnd, BM_SETCHECK, state.check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED,
                        0);
            break;
        case BS_AUTO3STATE:
            // Cycles unchecked, checked, indeterminate and back: from indeterminate (2), (2 + 1) %
            // 3 gives 0.
            sendMessage(hwnd, BM_SETCHECK, static_cast<WPARAM>((state.check + 1) % 3), 0);
            break;
        case BS_AUTORADIOBUTTON:
            checkInGroup(hwnd);
            break;
        default:
            break;
    }
    // Every type, plain push buttons included, ends with BN_CLICKED after its own action.
    notifyParent(hwnd, BN_CLICKED);
}

// Repaints only when the look changes, so mouse moves inside the button do not cause repeated
// paints.
void setPushed(HWND hwnd, ButtonState& state, bool pushed) {
    if (state.pushed == pushed) return;
    state.pushed = pushed;
    repaint(hwnd);
}

// The coordinates are signed and client-relative, so a point left of or above the button counts as
// outside.
bool inClient(HWND hwnd, LPARAM lParam) {
    RECT client{};
    getClientRect(hwnd, &client);
    return gdi::ptInRect(client, {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
}

// --- painting

UINT textFormat(DWORD style, UINT horizontalDefault) {
    UINT format = DT_SINGLELINE | DT_VCENTER;
    // BS_MULTILINE replaces the single-line, vertically centred format with word wrapping.
    if (style & BS_MULTILINE) format = DT_WORDBREAK;
    // BS_CENTER holds the bits of both BS_LEFT and BS_RIGHT, so this mask tells the three
    // alignments from none; with none, the type's default applies.
    switch (style & BS_CENTER) {
        case BS_LEFT:
            return format | DT_LEFT;
        case BS_RIGHT:
            return format | DT_RIGHT;
        case BS_CENTER:
            return format | DT_CENTER;
        default:
            return format | horizontalDefault;
    }
}

void drawCaption(HWND hwnd, HDC dc, RECT rect, UINT format, bool enabled) {
    gdi::setTextColor(dc, sysColor(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
    gdi::drawText(dc, windowText(hwnd), rect, format);
}

void paintPush(HWND hwnd, HDC dc, const RECT& client, const ButtonState& state, DWORD style) {
    HBRUSH brush = controlBrush(hwnd, dc, WM_CTLCOLORBTN, COLOR_BTNTEXT);
    gdi::fillRect(dc, client, brush);
    RECT face = client;
    // A default push button gets a dark outer frame and draws its face one pixel inside it.
    if ((style & BS_TYPEMASK) == BS_DEFPUSHBUTTON) {
        gdi::frameRect(dc, face, sysColorBrush(COLOR_3DDKSHADOW));
        face = gdi::inflateRect(face, -1, -1);
    }
    if (state.pushed) {
        frame3d(dc, face, sysColor(COLOR_3DDKSHADOW), sysColor(COLOR_3DHILIGHT));
        frame3d(dc, gdi::inflateRect(face, -1, -1), sysColor(COLOR_3DSHADOW),
                sysColor(COLOR_3DLIGHT));
    } else {
        raisedEdge(dc, face);
    }
    RECT text = gdi::inflateRect(face, -2, -2);
    // While pressed, the caption moves one pixel right and down along with the sunken face.
    if (state.pushed) text = gdi::offsetRect(text, 1, 1);
    drawCaption(hwnd, dc, text, textFormat(style, DT_CENTER), !(style & WS_DISABLED));
    if (state.focused) gdi::drawFocusRect(dc, gdi::inflateRect(face, -3, -3));
}

void drawCheckMark(HDC dc, const RECT& box, COLORREF color) {
    gdi::UniquePen pen(gdi::createPen(PS_SOLID, 1, color));
    gdi::ScopedSelection selected(dc, pen.get());
    // Three copies of the tick, each one pixel lower, give the mark a thickness of three pixels.
    for (int line = 0; line < 3; ++line) {
        gdi::moveTo(dc, box.left + 3, box.top + 5 + line);
        gdi::lineTo(dc, box.left + 5, box.top + 7 + line);
        gdi::lineTo(dc, box.left + 10, box.top + 2 + line);
    }
}

// The radio button's round well: a circle of diameter kBoxSize - 1 drawn row by row.
void drawRadio(HDC dc, const RECT& box, bool checked, bool enabled) {
    static const int kHalfWidths[12] = {2, 4, 5, 5, 6, 6, 6, 6, 5, 5, 4, 2};
    const int cx = box.left + 6;
    for (int row = 0; row < 12; ++row) {
        const int half = kHalfWidths[row];
        const int y = box.top + row;
        const bool upper = row < 6;
        // Each row is drawn full width in the rim colour (shadow on the upper half, highlight on
        // the lower), then one pixel narrower on each side in the well colour, which leaves a
        // one-pixel rim.
        fillColor(dc, {cx - half, y, cx + half, y + 1},
                  sysColor(upper ? COLOR_3DSHADOW : COLOR_3DHILIGHT));
        fillColor(dc, {cx - half + 1, y, cx + half - 1, y + 1},
                  sysColor(enabled ? COLOR_WINDOW : COLOR_3DFACE));
    }
    if (checked) {
        fillColor(dc, {cx - 2, box.top + 4, cx + 2, box.top + 8}, sysColor(COLOR_WINDOWTEXT));
    }
}

void paintCheck(HWND hwnd, HDC dc, const RECT& client, const ButtonState& state, DWORD style) {
    HBRUSH brush = controlBrush(hwnd, dc, WM_CTLCOLORSTATIC, COLOR_BTNTEXT);
    gdi::fillRect(dc, client, brush);
    const bool enabled = !(style & WS_DISABLED);
    const bool leftText = (style & BS_LEFTTEXT) != 0;
    // Centres the box vertically: a client 25 pixels high gives top = (25 - 13) / 2 = 6.
    const int top = (client.bottom - kBoxSize) / 2;
    const int left = leftText ? client.right - kBoxSize : 0;
    const RECT box{left, top, left + kBoxSize, top + kBoxSize};
    if (isRadio(style & BS_TYPEMASK)) {
        drawRadio(dc, box, state.check == BST_CHECKED, enabled);
    } else {
        sunkenEdge(dc, box);
        const RECT well = gdi::inflateRect(box, -2, -2);
        // An indeterminate or disabled box gets a grey well and a grey mark; the mark is still
        // drawn, since only BST_UNCHECKED hides it.
        const bool grey = state.check == BST_INDETERMINATE || !enabled;
        fillColor(dc, well, sysColor(grey ? COLOR_3DFACE : COLOR_WINDOW));
        if (state.check != BST_UNCHECKED) {
            drawCheckMark(
                dc, box,
                sysColor(state.check == BST_INDETERMINATE || !enabled ? COLOR_GRAYTEXT
                                                                      : COLOR_WINDOWTEXT));
        }
    }
    // The caption takes the rest of the width, kTextGap away from the box.
    RECT text = leftText ? RECT{0, 0, client.right - kBoxSize - kTextGap, client.bottom}
                         : RECT{kBoxSize + kTextGap, 0, client.right, client.bottom};
    drawCaption(hwnd, dc, text, textFormat(style, DT_LEFT), enabled);
    if (state.focused) {
        RECT measured = text;
        // DT_CALCRECT measures without drawing, so the focus rectangle fits the text, clipped to
        // the client and widened by one pixel on each side.
        gdi::drawText(dc, windowText(hwnd), measured, textFormat(style, DT_LEFT) | DT_CALCRECT);
        gdi::drawFocusRect(dc, gdi::inflateRect(gdi::intersectRect(measured, client), 1, 0));
    }
}

void paintGroupBox(HWND hwnd, HDC dc, const RECT& client, DWORD style) {
    HBRUSH brush = controlBrush(hwnd, dc, WM_CTLCOLORSTATIC, COLOR_BTNTEXT);
    const std::string caption = windowText(hwnd);
    const SIZE extent = gdi::textExtent(dc, caption.empty() ? " " : caption);
    // The frame starts halfway down the caption's height, so the caption sits across its top line;
    // with no caption, a single blank gives that height.
    const int lineY = extent.cy / 2;
    const RECT frame{client.left, client.top + lineY, client.right, client.bottom};
    frame3d(dc, frame, sysColor(COLOR_3DSHADOW), sysColor(COLOR_3DHILIGHT));
    frame3d(dc, gdi::inflateRect(frame, -1, -1), sysColor(COLOR_3DHILIGHT),
            sysColor(COLOR_3DSHADOW));
    if (caption.empty()) return;
    RECT text{8, 0, client.right - 8, extent.cy};
    RECT measured = text;
    gdi::drawText(dc, caption, measured, DT_SINGLELINE | DT_CALCRECT);
    // Clears the frame line behind the caption, two pixels wider than the text on each side, with
    // the control brush.
    gdi::fillRect(dc, {measured.left - 2, 0, measured.right + 2, extent.cy}, brush);
    drawCaption(hwnd, dc, text, DT_SINGLELINE | DT_LEFT, !(style & WS_DISABLED));
}

void paintOwnerDrawn(HWND hwnd, HDC dc, const RECT& client, const ButtonState& state, DWORD style) {
    HBRUSH brush = controlBrush(hwnd, dc, WM_CTLCOLORBTN, COLOR_BTNTEXT);
    gdi::fillRect(dc, client, brush);
    UINT itemState = 0;
    if (state.pushed) itemState |= ODS_SELECTED;
    if (state.focused) itemState |= ODS_FOCUS;
    if (style & WS_DISABLED) itemState |= ODS_DISABLED;
    DRAWITEMSTRUCT draw{ODT_BUTTON, static_cast<UINT>(getDlgCtrlID(hwnd)),
                        0,          ODA_DRAWENTIRE,
                        itemState,  hwnd,
                        dc,         client,
                        0};
    HWND parent = getParent(hwnd);
    if (parent != nullptr) {
        // The parent draws the button; the button itself only fills its background.
        sendMessage(parent, WM_DRAWITEM, static_cast<WPARAM>(draw.CtlID),
                    reinterpret_cast<LPARAM>(&draw));
    }
}

void paint(HWND hwnd, const ButtonState& state) {
    PAINTSTRUCT ps{};
    HDC dc = beginPaint(hwnd, &ps);
    // Without a DC nothing is painted, and endPaint is skipped as well.
    if (dc == nullptr) return;
    RECT client{};
    getClientRect(hwnd, &client);
    const auto style = static_cast<DWORD>(getWindowLong(hwnd, GWL_STYLE));
    // The selection is held until the function returns, which is after endPaint.
    gdi::ScopedSelection font(dc, controlFont(state.font));
    const DWORD type = style & BS_TYPEMASK;
    if (type == BS_OWNERDRAW) {
        paintOwnerDrawn(hwnd, dc, client, state, style);
    } else if (type == BS_GROUPBOX) {
        paintGroupBox(hwnd, dc, client, style);
    } else if (isCheckBox(type) || isRadio(type)) {
        paintCheck(hwnd, dc, client, state, style);
    } else {
        // Any type not handled above, push and default push buttons included, is painted as a push
        // button.
        paintPush(hwnd, dc, client, state, style);
    }
    endPaint(hwnd, &ps);
}

// --- messages

LRESULT setCheck(HWND hwnd, ButtonState& state, WPARAM wParam) {
    const DWORD type = typeOf(hwnd);
    // Other types ignore BM_SETCHECK and return 0.
    if (!isCheckBox(type) && !isRadio(type)) return 0;
    // Values above the type's highest state are clamped: 2 on a plain check box gives BST_CHECKED.
    const LRESULT most =
        (type == BS_3STATE || type == BS_AUTO3STATE) ? BST_INDETERMINATE : BST_CHECKED;
    const LRESULT check = std::min(static_cast<LRESULT>(wParam), most);
    if (isRadio(type)) {
        // A checked radio button is the one the tab key stops at.
        const auto style = static_cast<DWORD>(getWindowLong(hwnd, GWL_STYLE));
        const DWORD wanted = check == BST_CHECKED ? (style | WS_TABSTOP) : (style & ~WS_TABSTOP);
        // The style is written only when the tab-stop bit actually changes.
        if (wanted != style) setWindowLong(hwnd, GWL_STYLE, static_cast<LONG_PTR>(wanted));
    }
    if (check != state.check) {
        state.check = check;
        repaint(hwnd);
    }
    return 0;
}

// checkInGroup finds radio siblings through the DLGC_RADIOBUTTON bit returned here.
LRESULT dialogCode(HWND hwnd) {
    switch (typeOf(hwnd)) {
        case BS_DEFPUSHBUTTON:
            return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
        case BS_RADIOBUTTON:
        case BS_AUTORADIOBUTTON:
            return DLGC_BUTTON | DLGC_RADIOBUTTON;
        case BS_GROUPBOX:
            return DLGC_STATIC;
        case BS_PUSHBUTTON:
        case BS_PUSHBOX:
        case BS_USERBUTTON:
        case BS_OWNERDRAW:
            return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
        default:
            return DLGC_BUTTON;
    }
}

LRESULT press(HWND hwnd, ButtonState& state) {
    if (typeOf(hwnd) == BS_GROUPBOX) return 0;
    // pushed follows whether capture was really taken, so a failed capture leaves the button
    // raised.
    if (getFocus() != hwnd) setFocus(hwnd);
    setCapture(hwnd);
    setPushed(hwnd, state, getCapture() == hwnd);
    return 0;
}

LRESULT release(HWND hwnd, ButtonState& state, LPARAM lParam) {
    // Without capture the press did not start here, so a button-up on its own does nothing.
    if (getCapture() != hwnd) return 0;
    // Only a release inside while still pushed clicks; dragging out and back in counts, since
    // mouse moves push the button again.
    const bool clicked = state.pushed && inClient(hwnd, lParam);
    releaseCapture();  // WM_CAPTURECHANGED shows the button raised again
    setPushed(hwnd, state, false);
    if (clicked) clickAction(hwnd, state);
    return 0;
}

LRESULT keyDown(HWND hwnd, ButtonState& state, WPARAM key) {
    // Only the space bar presses a button, and a group box ignores it; a repeated key-down changes
    // nothing, because setPushed skips repaints when the look is unchanged.
    if (key != static_cast<WPARAM>(VK_SPACE) || typeOf(hwnd) == BS_GROUPBOX) return 0;
    state.spaceDown = true;
    setPushed(hwnd, state, true);
    return 0;
}

LRESULT keyUp(HWND hwnd, ButtonState& state, WPARAM key) {
    // spaceDown ignores a key-up whose key-down this button never saw.
    if (key != static_cast<WPARAM>(VK_SPACE) || !state.spaceDown) return 0;
    state.spaceDown = false;
    // The click needs the button to be still pushed, so a BM_SETSTATE(0) in between cancels it.
    const bool clicked = state.pushed;
    setPushed(hwnd, state, false);
    if (clicked) clickAction(hwnd, state);
    return 0;
}

LRESULT focusChanged(HWND hwnd, ButtonState& state, bool gained) {
    state.focused = gained;
    // Losing focus during a space press cancels it with no click; pushed is set directly because
    // the repaint below covers it.
    if (!gained && state.spaceDown) {
        state.spaceDown = false;
        state.pushed = false;
    }
    repaint(hwnd);
    // The parent hears of focus changes only when the button has BS_NOTIFY.
    if (getWindowLong(hwnd, GWL_STYLE) & BS_NOTIFY) {
        notifyParent(hwnd, gained ? BN_SETFOCUS : BN_KILLFOCUS);
    }
    return 0;
}

LRESULT click(HWND hwnd) {
    // A disabled button ignores BM_CLICK.
    if (!isWindowEnabled(hwnd)) return 0;
    // As the mouse would: pressed and released at the top-left corner.
    sendMessage(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, 0);
    sendMessage(hwnd, WM_LBUTTONUP, 0, 0);
    return 0;
}

LRESULT setStyle(HWND hwnd, WPARAM wParam, LPARAM lParam) {
    const auto style = static_cast<DWORD>(getWindowLong(hwnd, GWL_STYLE));
    // Only the low 16 bits, the button's own style, are taken from wParam; the window style in the
    // high word is kept.
    const DWORD wanted = (style & 0xFFFF0000) | (static_cast<DWORD>(wParam) & 0x0000FFFF);
    if (wanted != style) setWindowLong(hwnd, GWL_STYLE, static_cast<LONG_PTR>(wanted));
    if (lParam != 0) repaint(hwnd);
    return 0;
}

LRESULT handle(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, ButtonState& state) {
    switch (message) {
        case WM_PAINT:
            paint(hwnd, state);
            return 0;
        case WM_ERASEBKGND:
            return 1;  // the paint fills everything
        case WM_LBUTTONDOWN:
            return press(hwnd, state);
        case WM_LBUTTONDBLCLK: {
            const DWORD type = typeOf(hwnd);
            // These types report a double-click as BN_DOUBLECLICKED without pressing; the others
            // treat it as one more press.
            if (type == BS_RADIOBUTTON || type == BS_OWNERDRAW || type == BS_USERBUTTON) {
                notifyParent(hwnd, BN_DOUBLECLICKED);
                return 0;
            }
            return press(hwnd, state);
        }
        case WM_MOUSEMOVE:
            // While captured, the button looks pushed only when the pointer is over it.
            if (getCapture() == hwnd) setPushed(hwnd, state, inClient(hwnd, lParam));
            return 0;
        case WM_LBUTTONUP:
            return release(hwnd, state, lParam);
        case WM_CAPTURECHANGED:
            // A space-bar press survives losing mouse capture; a mouse press does not.
            if (!state.spaceDown) setPushed(hwnd, state, false);
            return 0;
        case WM_KEYDOWN:
            return keyDown(hwnd, state, wParam);
        case WM_KEYUP:
            return keyUp(hwnd, state, wParam);
        case WM_SETFOCUS:
            return focusChanged(hwnd, state, true);
        case WM_KILLFOCUS:
            return focusChanged(hwnd, state, false);
        case WM_ENABLE:
            repaint(hwnd);
            return 0;
        case WM_SETTEXT: {
            // The text is stored first and then repainted, so the paint shows the new caption.
            const LRESULT result = defWindowProc(hwnd, message, wParam, lParam);
            repaint(hwnd);
            return result;
        }
        case WM_SETFONT:
            // Only the handle is kept; a nonzero lParam asks for a repaint.
            state.font = reinterpret_cast<HFONT>(wParam);
            if (lParam != 0) repaint(hwnd);
            return 0;
        case WM_GETFONT:
            return reinterpret_cast<LRESULT>(state.font);
        case WM_GETDLGCODE:
            return dialogCode(hwnd);
        case BM_GETCHECK:
            // Only check boxes and radio buttons report their check; other types give 0.
            return isCheckBox(typeOf(hwnd)) || isRadio(typeOf(hwnd)) ? state.check : 0;
        case BM_SETCHECK:
            return setCheck(hwnd, state, wParam);
        case BM_GETSTATE:
            // Combines the check state with the BST_PUSHED and BST_FOCUS bits.
            return state.check | (state.pushed ? BST_PUSHED : 0) | (state.focused ? BST_FOCUS : 0);
        case BM_SETSTATE:
            setPushed(hwnd, state, wParam != 0);
            return 0;
        case BM_SETSTYLE:
            return setStyle(hwnd, wParam, lParam);
        case BM_CLICK:
            return click(hwnd);
        default:
            return defWindowProc(hwnd, message, wParam, lParam);
    }
}

}  // namespace

LRESULT buttonProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // states().dispatch hands each message to handle together with a ButtonState.
    return states().dispatch(hwnd, message, wParam, lParam, handle);
}

}  // namespace platform::user::detail
