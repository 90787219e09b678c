/*
 * Draws a subclassed static label itself. TakeOver reads the transparency and the default text
 * colour, then Parse splits the window text into text, size, background and colour fields and
 * rebuilds the font; WM_SETTEXT reparses the same way. Each setter changes one property, rebuilds
 * the font when the property is part of it, and calls Refresh so that a transparent label's dialog
 * background is repainted too.
 */
#include "skin/label.h"

#include "platform/gdi/dc.h"
#include "platform/gdi/text.h"
#include "platform/user/controls/static_control.h"
#include "platform/user/paint.h"
#include "platform/user/system_colors.h"
#include "platform/user/window.h"
#include "platform/user/window_pos.h"
#include "skin/button_text.h"
#include "skin/drawing.h"
#include "skin/fonts.h"
#include "skin/palette.h"

namespace gdi = platform::gdi;
namespace user = platform::user;

namespace skin {

bool Label::TakeOver(HWND hwnd) {
    if (!Subclass(hwnd, false)) return false;
    // The template's state is read before Parse, so a background field in the text still overrides
    // the transparent style.
    transparent_ = (user::getWindowLong(hwnd, GWL_EXSTYLE) & WS_EX_TRANSPARENT) != 0;
    colour_ = user::sysColor(COLOR_WINDOWTEXT);
    Parse();
    return true;
}

void Label::Parse() {
    const std::vector<std::string> fields = SplitFields(user::windowText(hwnd_), '#');
    text_ = fields[0];
    // Fields that are left out keep their current values: a text without a size keeps the previous
    // height, and Parse only ever raises the weight to bold, never back to normal.
    if (fields.size() > 1 && LeadingNumber(fields[1]) > 0) {
        height_ = LeadingNumber(fields[1]);
        if (fields[1].find('b') != std::string::npos) weight_ = FW_BOLD;
    }
    if (fields.size() > 2 && !fields[2].empty()) {
        background_ = static_cast<COLORREF>(LeadingNumber(fields[2]));
        transparent_ = false;
    }
    if (fields.size() > 3 && !fields[3].empty())
        colour_ = static_cast<COLORREF>(LeadingNumber(fields[3]));
    MakeFont();
}

void Label::MakeFont() { font_ = skin::MakeFont(face_, height_, weight_); }

void Label::Refresh() {
    if (!hwnd_) return;
    HWND parent = user::getParent(hwnd_);
    RECT rect{};
    user::getWindowRect(hwnd_, &rect);
    POINT corners[2] = {{rect.left, rect.top}, {rect.right, rect.bottom}};
    // Maps the label's screen rectangle into the parent's client coordinates, which is the space
    // invalidateRect expects for the parent.
    user::mapWindowPoints(nullptr, parent, corners, 2);
    const RECT under{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
    if (parent) user::invalidateRect(parent, &under, true);
    user::invalidateRect(hwnd_, nullptr, true);
}

void Label::SetWeight(int weight) {
    weight_ = weight;
    MakeFont();
    Refresh();
}

void Label::SetFace(const std::string& face) {
    face_ = face;
    MakeFont();
    Refresh();
}

void Label::SetSize(int height) {
    // Heights of 0 or below are ignored, so the font is never built with a height that is not
    // positive.
    if (height <= 0) return;
    height_ = height;
    MakeFont();
    Refresh();
}

void Label::SetTextColour(COLORREF colour) {
    colour_ = colour;
    Refresh();
}

void Label::SetBackground(COLORREF colour) {
    background_ = colour;
    transparent_ = false;
    Refresh();
}

void Label::SetTransparent(bool transparent) {
    transparent_ = transparent;
    Refresh();
}

void Label::SetBorder(bool border) {
    border_ = border;
    Refresh();
}

void Label::SetText(const std::string& text) {
    // The text goes in as the label's first field, the others stay.
    text_ = text;
    // Only text_ changes and the window text is untouched, so a later WM_SETTEXT replaces this
    // text when it reparses.
    Refresh();
}

void Label::Paint(HDC dc) {
    RECT client{};
    user::getClientRect(hwnd_, &client);
    if (!transparent_) FillSolid(dc, client, background_);
    UINT format = DT_WORDBREAK | DT_TOP;
    // Alignment follows the static style: the centred and right-aligned types map to DrawText
    // flags, and every other type draws left-aligned, wrapped at word breaks from the top.
    switch (user::getWindowLong(hwnd_, GWL_STYLE) & SS_TYPEMASK) {
        case SS_CENTER:
            format |= DT_CENTER;
            break;
        case SS_RIGHT:
            format |= DT_RIGHT;
            break;
        default:
            format |= DT_LEFT;
            break;
    }
    gdi::ScopedSelection selected(dc, font_.get());
    gdi::setBkMode(dc, TRANSPARENT);
    gdi::setTextColor(dc, colour_);
    gdi::drawText(dc, text_, client, format);
    if (border_) FrameEdges(dc, client, kBlack, kBlack);
}

bool Label::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    result = 0;
    switch (message) {
        case WM_PAINT:
            PaintWindow(hwnd_, [this](HDC dc) { Paint(dc); });
            return true;
        case WM_ERASEBKGND:
            result = 1;
            return true;
        case WM_SETTEXT:
            // The previous procedure stores the new text first, so Parse can read it back through
            // the window text.
            result = CallPrevious(message, wParam, lParam);
            Parse();
            Repaint();
            return true;
        default:
            return false;
    }
}

}  // namespace skin
