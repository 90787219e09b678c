/*
 * Shows the header picture from the skin library at its natural size, in a child window that the
 * bar stack places. Create loads the picture before it makes the window. Height and PlaceIn both
 * read the picture's size, so the bar is exactly as tall and as wide as the picture. Painting
 * draws the picture at the origin and then a one-pixel black line along its top, left and right
 * edges.
 */
#include "skin/app_header.h"

#include "platform/gdi/bitmap.h"
#include "platform/user/controls/static_control.h"
#include "platform/user/paint.h"
#include "skin/drawing.h"
#include "skin/palette.h"

namespace gdi = platform::gdi;
namespace user = platform::user;

namespace skin {

bool AppHeader::Create(HWND parent, const platform::Library& library) {
    library_ = &library;
    picture_.reset(gdi::loadBitmap(library, "HEADER"));
    return CreateSkinWindow(SkinClass::kAppHeader, 0, WS_CHILD | WS_VISIBLE | SS_OWNERDRAW, {},
                            parent, 0);
}

void AppHeader::Destroy() {
    DestroySkinWindow();
    picture_.reset();
}

int AppHeader::Height() const { return BitmapSize(picture_.get()).cy; }

RECT AppHeader::PlaceIn(const RECT& row) const {
    // Exactly as wide as the picture.
    return {row.left, row.top, row.left + BitmapSize(picture_.get()).cx, row.bottom};
}

bool AppHeader::OnMessage(UINT message, WPARAM, LPARAM, LRESULT& result) {
    result = 0;
    switch (message) {
        case WM_PAINT: {
            PaintWindow(Window(), [this](HDC dc) {
                const SIZE size = BitmapSize(picture_.get());
                DrawBitmap(dc, picture_.get(), 0, 0);
                FillSolid(dc, {0, 0, size.cx, 1}, kBlack);
                FillSolid(dc, {0, 0, 1, size.cy}, kBlack);
                FillSolid(dc, {size.cx - 1, 0, size.cx, size.cy}, kBlack);
            });
            return true;
        }
        case WM_ERASEBKGND:
            // Returning 1 marks the background as erased, so the window is not cleared before each
            // paint draws the picture over it.
            result = 1;
            return true;
        default:
            return false;
    }
}

}  // namespace skin
