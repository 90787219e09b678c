/*
 * Draws the dialog's header as an owner-drawn child window whose height is the picture's height
 * plus the accent line. WM_PAINT fills a grey band to the left of the picture, draws the picture
 * at the right end and writes the window text, then fills the accent line across the full width.
 * Erasing is answered as done, so all drawing happens in WM_PAINT.
 */
#include "skin/dialog_header.h"

#include "platform/gdi/dc.h"
#include "platform/gdi/text.h"
#include "platform/user/controls/static_control.h"
#include "platform/user/paint.h"
#include "platform/user/window.h"
#include "platform/user/window_pos.h"
#include "skin/drawing.h"
#include "skin/fonts.h"
#include "skin/palette.h"

namespace gdi = platform::gdi;
namespace user = platform::user;

namespace skin {

bool DialogHeader::Create(HWND dialog, HBITMAP picture, int width, const std::string& title) {
    picture_ = picture;
    // Example: a 120 x 60 picture gives a 63-pixel window.
    const int height = BitmapSize(picture).cy + kAccentHeight;
    return CreateSkinWindow(SkinClass::kDialogHeader, 0, WS_CHILD | WS_VISIBLE | SS_OWNERDRAW,
                            {0, 0, width, height}, dialog, kId, title);
}

bool DialogHeader::OnMessage(UINT message, WPARAM, LPARAM, LRESULT& result) {
    result = 0;
    if (message == WM_ERASEBKGND) {
        result = 1;
        return true;
    }
    if (message != WM_PAINT) return false;
    PAINTSTRUCT paint{};
    HDC dc = user::beginPaint(Window(), &paint);
    RECT client{};
    user::getClientRect(Window(), &client);
    const SIZE picture = BitmapSize(picture_);
    const int w = client.right;
    const int h = client.bottom;
    // For a 500-wide header with that picture, the grey covers x 0 to 380 and y 0 to 60.
    FillSolid(dc, {0, 0, w - picture.cx, h - kAccentHeight}, kHeaderGrey);
    DrawBitmapPart(dc, picture_, w - picture.cx, 0, picture.cx, h, 0, 0);
    gdi::UniqueFont font = MakeFont(kTimes, 21);
    {
        // The font is deselected when this block ends, before the accent fill and EndPaint.
        gdi::ScopedSelection selected(dc, font.get());
        gdi::setBkMode(dc, TRANSPARENT);
        gdi::setTextColor(dc, kTitleGrey);
        gdi::textOut(dc, 10, 6, user::windowText(Window()));
    }
    FillSolid(dc, {0, picture.cy, w, h}, kAccent);
    user::endPaint(Window(), &paint);
    return true;
}

}  // namespace skin
