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
    transparent_ = (user::getWindowLong(hwnd, GWL_EXSTYLE) & WS_EX_TRANSPARENT) != 0;
    colour_ = user::sysColor(COLOR_WINDOWTEXT);
    Parse();
    return true;
}

void Label::Parse() {
    const std::vector<std::string> fields = SplitFields(user::windowText(hwnd_), '#');
    text_ = fields[0];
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

void Label::SetWeight(int weight) {
    weight_ = weight;
    MakeFont();
    Repaint();
}

void Label::SetTextColour(COLORREF colour) {
    colour_ = colour;
    Repaint();
}

void Label::SetBackground(COLORREF colour) {
    background_ = colour;
    transparent_ = false;
    Repaint();
}

void Label::Paint(HDC dc) {
    RECT client{};
    user::getClientRect(hwnd_, &client);
    if (!transparent_) FillSolid(dc, client, background_);
    UINT format = DT_WORDBREAK | DT_TOP;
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
}

bool Label::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    result = 0;
    switch (message) {
        case WM_PAINT: {
            PAINTSTRUCT paint{};
            HDC dc = user::beginPaint(hwnd_, &paint);
            Paint(dc);
            user::endPaint(hwnd_, &paint);
            return true;
        }
        case WM_ERASEBKGND:
            result = 1;
            return true;
        case WM_SETTEXT:
            result = CallPrevious(message, wParam, lParam);
            Parse();
            Repaint();
            return true;
        default:
            return false;
    }
}

}  // namespace skin
