/*
 * Replaces the drawing of check boxes, radio buttons and group boxes on windows that already
 * exist. TakeOver subclasses the window, then Parse reads its text, builds the font and sizes the
 * window to mark plus caption. From then on the check state lives in checked_: BM_GETCHECK and
 * BM_SETCHECK are answered from it, so each state change and repaint goes through SetChecked. A
 * GroupBox only measures its caption again when its text changes.
 */
#include "skin/check_button.h"

#include <algorithm>

#include "platform/gdi/bitmap.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/font.h"
#include "platform/gdi/shapes.h"
#include "platform/gdi/text.h"
#include "platform/user/controls/button.h"
#include "platform/user/focus.h"
#include "platform/user/keys.h"
#include "platform/user/messaging.h"
#include "platform/user/paint.h"
#include "platform/user/window.h"
#include "platform/user/window_pos.h"
#include "skin/drawing.h"
#include "skin/fonts.h"
#include "skin/palette.h"

namespace gdi = platform::gdi;
namespace user = platform::user;

namespace skin {

namespace {

// The caption's size: its widest line, and a line height for each line.
SIZE measureLines(HFONT font, const std::string& caption) {
    // Measures on the screen's DC; the inner block undoes the font selection before the DC is
    // released.
    HDC dc = user::getDC(nullptr);
    SIZE size{};
    {
        gdi::ScopedSelection selected(dc, font);
        const std::vector<std::string> lines = SplitFields(caption, '\n');
        for (const std::string& line : lines) {
            const SIZE extent = gdi::textExtent(dc, line);
            size.cx = std::max(size.cx, extent.cx);
            // "ab\ncde" is as wide as "cde" and two line heights high.
            size.cy += extent.cy;
        }
    }
    user::releaseDC(nullptr, dc);
    return size;
}

}  // namespace

bool CheckButton::TakeOver(HWND hwnd, const platform::Library& library, bool radio) {
    // Read before subclassing, because afterwards BM_GETCHECK is answered from checked_, which
    // would still be 0.
    const auto checked = static_cast<int>(user::sendMessage(hwnd, BM_GETCHECK, 0, 0));
    if (!Subclass(hwnd, true)) return false;
    library_ = &library;
    radio_ = radio;
    checked_ = checked;
    enabled_ = user::isWindowEnabled(hwnd);
    marks_.reset(gdi::loadBitmap(library, radio ? "RADIOBTN" : "CHECKBTN"));
    const SIZE strip = BitmapSize(marks_.get());
    // The four pictures are stacked in the strip, so a 13×52 strip gives a 13×13 mark.
    mark_ = {strip.cx, strip.cy / 4};
    Parse();
    return true;
}

void CheckButton::Parse() {
    text_ = ParseCheckText(user::windowText(hwnd_));
    font_ = MakeFont(kArial, 11, text_.bold ? FW_SEMIBOLD : FW_NORMAL);
    textSize_ = measureLines(font_.get(), text_.caption);
    // A 60×14 caption with a 13-pixel mark gives a window of 83×18.
    user::setWindowPos(hwnd_, nullptr, 0, 0, textSize_.cx + mark_.cx + 10, textSize_.cy + 4,
                       SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

int CheckButton::ImageIndex() const {
    // Only a value of 1 counts as checked; 2 shows the unchecked picture.
    const bool checked = checked_ == 1;
    if (enabled_) return checked ? 0 : 1;
    return checked ? 2 : 3;
}

void CheckButton::Paint(HDC dc) {
    // The source is offset down by index × mark height to pick the picture.
    DrawBitmapPart(dc, marks_.get(), 0, 0, mark_.cx, mark_.cy, 0, ImageIndex() * mark_.cy);
    gdi::ScopedSelection selected(dc, font_.get());
    gdi::setBkMode(dc, TRANSPARENT);
    gdi::setTextColor(dc, enabled_ ? kBlack : kDisabledGrey);
    RECT text{mark_.cx + 6, 2, mark_.cx + 6 + textSize_.cx, textSize_.cy + 2};
    gdi::drawText(dc, text_.caption, text, DT_LEFT | DT_TOP);
    // The focus rectangle lies 2 pixels outside the caption's rectangle on each side.
    if (focused_)
        gdi::drawFocusRect(dc,
                           {mark_.cx + 4, 0, mark_.cx + 4 + textSize_.cx + 4, textSize_.cy + 4});
}

void CheckButton::SetChecked(int checked) {
    if (checked_ == checked) return;
    checked_ = checked;
    Repaint();
}

void CheckButton::NotifyParent() {
    user::sendMessage(user::getParent(hwnd_), WM_COMMAND,
                      MAKEWPARAM(static_cast<WORD>(user::getDlgCtrlID(hwnd_)), BN_CLICKED),
                      reinterpret_cast<LPARAM>(hwnd_));
}

void CheckButton::CheckInGroup() {
    // Back from this button to the nearest window that starts a group; none: nothing changes.
    HWND first = hwnd_;
    while (first && !(user::getWindowLong(first, GWL_STYLE) & WS_GROUP))
        first = user::getWindow(first, GW_HWNDPREV);
    if (!first) return;
    // Every sibling up to the next WS_GROUP window gets BM_SETCHECK, so plain buttons in the group
    // are unchecked too. This button reaches SetChecked through its own handler.
    for (HWND sibling = first; sibling; sibling = user::getWindow(sibling, GW_HWNDNEXT)) {
        if (sibling != first && (user::getWindowLong(sibling, GWL_STYLE) & WS_GROUP)) break;
        user::sendMessage(sibling, BM_SETCHECK, sibling == hwnd_ ? BST_CHECKED : BST_UNCHECKED, 0);
    }
}

bool CheckButton::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    result = 0;
    switch (message) {
        case WM_PAINT:
            PaintWindow(hwnd_, [this](HDC dc) { Paint(dc); });
            return true;
        case WM_ERASEBKGND: {
            RECT client{};
            user::getClientRect(hwnd_, &client);
            FillSolid(reinterpret_cast<HDC>(wParam), client, kWhite);
            result = 1;
            return true;
        }
        case WM_LBUTTONDOWN:
            if (radio_) {
                CheckInGroup();
            } else {
                // Toggles through its own BM_SETCHECK handler, which repaints on change, then
                // takes the focus so the focus rectangle shows.
                user::sendMessage(hwnd_, BM_SETCHECK, checked_ == 1 ? 0 : 1, 0);
                Repaint();
                user::setFocus(hwnd_);
            }
            return false;  // the platform's press and release send the click
        case WM_CHAR:
            // Together with DLGC_WANTCHARS below, any character typed on a radio button checks it.
            if (!radio_) return false;
            CheckInGroup();
            return true;
        case WM_KEYDOWN:
            // Space on a check box toggles it and sends BN_CLICKED itself; returning true keeps
            // the key from the previous handler.
            if (radio_ || wParam != static_cast<WPARAM>(VK_SPACE)) return false;
            SetChecked(checked_ == 1 ? 0 : 1);
            Repaint();
            NotifyParent();
            return true;
        case WM_ENABLE:
            enabled_ = wParam != 0;
            Repaint();
            return true;
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
            focused_ = message == WM_SETFOCUS;
            Repaint();
            return true;
        case WM_SETTEXT:
            // The previous handler stores the text first, so Parse reads the new text and resizes
            // the window to fit.
            result = CallPrevious(message, wParam, lParam);
            Parse();
            Repaint();
            return true;
        case BM_GETCHECK:
            result = checked_;
            return true;
        case BM_SETCHECK:
            SetChecked(static_cast<int>(wParam));
            return true;
        case WM_GETDLGCODE:
            if (!radio_) return false;
            result = DLGC_RADIOBUTTON | DLGC_WANTCHARS;
            return true;
        default:
            return false;
    }
}

bool GroupBox::TakeOver(HWND hwnd) {
    if (!Subclass(hwnd, true)) return false;
    font_ = MakeFont(kArial, 11);
    Measure();
    return true;
}

void GroupBox::Measure() {
    caption_ = user::windowText(hwnd_);
    HDC dc = user::getDC(nullptr);
    {
        gdi::ScopedSelection selected(dc, font_.get());
        captionSize_ = gdi::textExtent(dc, caption_);
    }
    user::releaseDC(nullptr, dc);
}

bool GroupBox::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    result = 0;
    switch (message) {
        case WM_PAINT:
            PaintWindow(hwnd_, [this](HDC dc) {
                RECT client{};
                user::getClientRect(hwnd_, &client);
                // Leaves the top 12 pixels above the frame for the caption, which is drawn from y
                // 0 at x 5.
                client.top += 12;
                FrameEdges(dc, client, kBlack, kDisabledGrey);
                gdi::ScopedSelection selected(dc, font_.get());
                gdi::setBkMode(dc, TRANSPARENT);
                gdi::setTextColor(dc, kBlack);
                RECT text{5, 0, 5 + captionSize_.cx, captionSize_.cy};
                gdi::drawText(dc, caption_, text, DT_LEFT | DT_TOP | DT_SINGLELINE);
            });
            return true;
        case WM_SETTEXT:
            result = CallPrevious(message, wParam, lParam);
            Measure();
            Repaint();
            return true;
        default:
            return false;
    }
}

}  // namespace skin
