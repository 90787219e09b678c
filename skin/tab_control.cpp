/*
 * Draws a "STATIC" window as a row of tabs and turns clicks on them into WM_COMMAND notifications
 * to the parent. TakeOver loads the pictures and fonts once. LayOut works out every tab rectangle
 * from its caption width, measured in bold for the selected tab and in the normal font for the
 * others, so it runs again after each added tab and each change of selection. Painting builds each
 * tab off screen and copies it without the key colour, then draws the page's border lines below
 * and beside the row.
 */
#include "skin/tab_control.h"

#include <algorithm>

#include "platform/gdi/bitmap.h"
#include "platform/gdi/blit.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/font.h"
#include "platform/gdi/text.h"
#include "platform/user/controls/static_control.h"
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

// TakeOver loads picture i from name i, so this order must follow the Picture enumeration.
constexpr const char* kPictureNames[] = {"TAB_LA", "TAB_MA", "TAB_RA", "TAB_LI",
                                         "TAB_MI", "TAB_RI", "TAB_SPC"};
constexpr int kTabGap = 2;

// Measures on the screen DC; the scoped selection ends before the DC is released.
int textWidth(HFONT font, const std::string& text) {
    HDC dc = user::getDC(nullptr);
    int width = 0;
    {
        gdi::ScopedSelection selected(dc, font);
        width = gdi::textExtent(dc, text).cx;
    }
    user::releaseDC(nullptr, dc);
    return width;
}

}  // namespace

// For example, with capWidth 8, height 20 and widths {30, 0}, the first tab is 46 wide at x 0 and
// the second is max(8, 16) = 16 wide at x 48. rowEnd is then 66, so it includes the gap after the
// last tab. Empty input gives rowEnd 0.
TabRow LayOutTabs(int capWidth, int height, const std::vector<int>& captionWidths) {
    TabRow row;
    int x = 0;
    for (int caption : captionWidths) {
        const int width = std::max(capWidth, caption + 2 * capWidth);
        row.tabs.push_back({x, 0, x + width, height});
        x += width + kTabGap;
    }
    row.rowEnd = x;
    return row;
}

bool TabControl::TakeOver(HWND hwnd, const platform::Library& library) {
    const auto style = static_cast<DWORD>(user::getWindowLong(hwnd, GWL_STYLE));
    // Without SS_NOTIFY a static answers hit tests as transparent, and the WM_LBUTTONDOWN handled
    // below would never arrive. The bit stays set even if the takeover is refused.
    user::setWindowLong(hwnd, GWL_STYLE, style | SS_NOTIFY);
    if (!Subclass(hwnd, false)) return false;
    parent_ = user::getParent(hwnd);
    for (int picture = 0; picture < kPictureCount; ++picture)
        pictures_[picture].reset(gdi::loadBitmap(library, kPictureNames[picture]));
    normal_ = MakeFont(kArial, 11);
    bold_ = MakeFont(kArial, 11, FW_BOLD);
    LayOut();
    return true;
}

void TabControl::AddTab(const std::string& caption, uint32_t value) {
    tabs_.push_back({caption, value, {}});
    LayOut();
    Repaint();
}

void TabControl::LayOut() {
    // The left picture of the selected tab sets both the minimum tab width and the height of every
    // tab.
    const SIZE cap = BitmapSize(pictures_[kLeftActive].get());
    std::vector<int> widths;
    for (size_t i = 0; i < tabs_.size(); ++i) {
        const bool selected = static_cast<int>(i) == selected_;
        widths.push_back(textWidth(selected ? bold_.get() : normal_.get(), tabs_[i].caption));
    }
    const TabRow row = LayOutTabs(cap.cx, cap.cy, widths);
    for (size_t i = 0; i < tabs_.size(); ++i) tabs_[i].rect = row.tabs[i];
    // With no tabs the row has height 0, so EraseBackground fills the whole client area with the
    // button-area colour.
    row_ = {0, 0, row.rowEnd, tabs_.empty() ? 0 : cap.cy};
}

void TabControl::Click(POINT point) {
    for (size_t i = 0; i < tabs_.size(); ++i) {
        // The first tab that holds the point wins. A click outside every tab changes and sends
        // nothing, and a click on the selected tab lays out and notifies again.
        if (!gdi::ptInRect(tabs_[i].rect, point)) continue;
        selected_ = static_cast<int>(i);
        LayOut();
        // Erase is requested because the bold caption can change widths and move the tabs, which
        // leaves old pixels behind.
        user::invalidateRect(hwnd_, nullptr, true);
        user::sendMessage(
            parent_, WM_COMMAND,
            MAKEWPARAM(static_cast<WORD>(user::getDlgCtrlID(hwnd_)), kClickedNotification),
            reinterpret_cast<LPARAM>(hwnd_));
        return;
    }
}

void TabControl::EraseBackground(HDC dc) {
    RECT client{};
    user::getClientRect(hwnd_, &client);
    // Only what the row does not cover is erased, meaning the page below it and the strip to the
    // right of the last tab.
    if (row_.bottom < client.bottom)
        FillSolid(dc, {0, row_.bottom, client.right, client.bottom}, kButtonArea);
    if (row_.right < client.right)
        FillSolid(dc, {row_.right, 0, client.right, row_.bottom}, kWhite);
}

// The pictures sit at the bottom of the tab rectangle, with white filling any space above a
// shorter picture. The middle picture is stretched between the caps: a 46-wide tab with 8-wide
// caps gets a middle 30 wide starting at x 8.
void TabControl::PaintTab(HDC dc, size_t index) {
    const RECT rect = tabs_[index].rect;
    const bool selected = static_cast<int>(index) == selected_;
    const int w = gdi::rectWidth(rect);
    const int h = gdi::rectHeight(rect);
    HBITMAP left = pictures_[selected ? kLeftActive : kLeftOther].get();
    HBITMAP middle = pictures_[selected ? kMiddleActive : kMiddleOther].get();
    HBITMAP right = pictures_[selected ? kRightActive : kRightOther].get();
    const SIZE leftSize = BitmapSize(left);
    const SIZE rightSize = BitmapSize(right);
    gdi::UniqueDC memory(gdi::createCompatibleDC(dc));
    // Built off screen so that transparentBlt can leave out kTransparentKey pixels and let the
    // white filled beneath show through. std::max keeps the bitmap at least 1 by 1 for an empty
    // rectangle.
    gdi::UniqueBitmap picture(gdi::createCompatibleBitmap(dc, std::max(1, w), std::max(1, h)));
    {
        gdi::ScopedSelection selectedPicture(memory.get(), picture.get());
        HDC off = memory.get();
        const int hl = leftSize.cy;
        if (hl < h) FillSolid(off, {0, 0, w, h - hl}, kWhite);
        DrawBitmap(off, left, 0, h - hl);
        StretchBitmap(off, middle, leftSize.cx, h - hl, w - rightSize.cx - leftSize.cx, hl);
        DrawBitmap(off, right, w - rightSize.cx, h - hl);
        // The selected caption sits 5 pixels higher than the others.
        const int y = selected ? 10 : 15;
        gdi::ScopedSelection font(off, selected ? bold_.get() : normal_.get());
        gdi::setBkMode(off, TRANSPARENT);
        gdi::setTextColor(off, selected ? kBlack : kWhite);
        RECT text{1, y, w + 1, h + y};
        gdi::drawText(off, tabs_[index].caption, text, DT_CENTER | DT_SINGLELINE);
        FillSolid(dc, rect, kWhite);
        gdi::transparentBlt(dc, rect.left, rect.top, w, h, off, 0, 0, w, h, kTransparentKey);
    }
    // To the right of the tab, the 2-pixel gap is white down to 2 pixels above the bottom, then
    // comes a navy line. An unselected tab also gets a white bottom line across the tab and the
    // gap.
    FillSolid(dc, {rect.right, rect.top, rect.right + 2, rect.bottom - 2}, kWhite);
    FillSolid(dc, {rect.right, rect.bottom - 2, rect.right + 2, rect.bottom - 1}, kNavy);
    if (!selected) FillSolid(dc, {rect.left, rect.bottom - 1, rect.right + 2, rect.bottom}, kWhite);
}

void TabControl::Paint(HDC dc) {
    RECT client{};
    user::getClientRect(hwnd_, &client);
    const int W = client.right;
    const int H = client.bottom;
    for (size_t i = 0; i < tabs_.size(); ++i) PaintTab(dc, i);
    const int R = row_.right;
    const int B = row_.bottom;
    // After the tabs: a navy line from the row's end to the right edge, a white right edge, a navy
    // left edge and a white 2-pixel strip inside it, all running down to the bottom.
    FillSolid(dc, {R, B - 2, W, B - 1}, kNavy);
    FillSolid(dc, {W - 1, B - 2, W, H}, kWhite);
    FillSolid(dc, {0, B - 2, 1, H}, kNavy);
    FillSolid(dc, {1, B - 1, 3, H}, kWhite);
}

bool TabControl::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    result = 0;
    switch (message) {
        case WM_ERASEBKGND:
            EraseBackground(reinterpret_cast<HDC>(wParam));
            // A nonzero result tells the caller that the background has been erased.
            result = 1;
            return true;
        case WM_PAINT: {
            PAINTSTRUCT paint{};
            HDC dc = user::beginPaint(hwnd_, &paint);
            // fErase asks the painter to erase the background itself.
            if (paint.fErase) EraseBackground(dc);
            Paint(dc);
            user::endPaint(hwnd_, &paint);
            return true;
        }
        case WM_LBUTTONDOWN:
            // The tab is selected on the press, not on the release, and the press is not passed
            // on.
            Click({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
            return true;
        default:
            return false;
    }
}

}  // namespace skin
