/*
 * Owner-draws a window's menus. Attach builds the font, brushes and check icon, marks every menu
 * bar entry owner-drawn with kMenuBarItem as item data, and walks the pop-ups with skinPopup. The
 * window then forwards measure-item and draw-item messages to HandleMessage, which passes them on
 * to Measure and Draw. Both of these find an entry's label by its identifier with entryText.
 * Release drops every resource, and HandleMessage declines until the next Attach.
 */
#include "skin/menu_bar_skin.h"

#include <string>

#include "platform/gdi/bitmap.h"
#include "platform/gdi/brush.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/pen.h"
#include "platform/gdi/shapes.h"
#include "platform/gdi/text.h"
#include "platform/user/controls/menu.h"
#include "platform/user/messages.h"
#include "platform/user/owner_draw.h"
#include "platform/user/paint.h"
#include "platform/user/window.h"
#include "platform/user/window_pos.h"
#include "skin/drawing.h"
#include "skin/fonts.h"
#include "skin/palette.h"

namespace gdi = platform::gdi;
namespace user = platform::user;

namespace {

// The drawn menu bar is this high whatever the platform gives it.
constexpr int kMenuBarTextHeight = 19;
constexpr int kMenuBarSpacing = 12;
// With DT_TABSTOP, bits 8 to 15 hold the tab width in characters, here 32.
constexpr UINT kPopupTextFormat = DT_LEFT | DT_SINGLELINE | DT_EXPANDTABS | DT_TABSTOP | (32u << 8);

// Every entry of a pop-up without type flags becomes owner-drawn, and so do its pop-ups'.
void skinPopup(HMENU popup, HBRUSH white, int depth) {
    if (depth > 16) return;  // a pop-up that contains itself stops here
    user::setMenuBackground(popup, white);
    const int count = user::getMenuItemCount(popup);
    for (int position = 0; position < count; ++position) {
        MENUITEMINFO info;
        info.fMask = MIIM_FTYPE | MIIM_SUBMENU;
        if (!user::getMenuItemInfo(popup, static_cast<UINT>(position), true, info)) continue;
        // Only entries whose type flags are all clear, which are plain text entries, are switched;
        // separators and other typed entries keep their type. The second call writes only the
        // type, so the pop-up link is left intact.
        if (info.fType == 0) {
            info.fMask = MIIM_FTYPE;
            info.fType = MFT_OWNERDRAW;
            user::setMenuItemInfo(popup, static_cast<UINT>(position), true, info);
        }
        if (info.hSubMenu) skinPopup(info.hSubMenu, white, depth + 1);
    }
}

// The text of the entry with this identifier (a pop-up's entry has its pop-up's handle as
// identifier): in `menu` itself first, then in its pop-ups.
std::string entryText(HMENU menu, UINT id, int depth = 0) {
    const int count = user::getMenuItemCount(menu);
    for (int position = 0; position < count; ++position) {
        MENUITEMINFO info;
        info.fMask = MIIM_ID | MIIM_SUBMENU;
        if (!user::getMenuItemInfo(menu, static_cast<UINT>(position), true, info)) continue;
        if (info.wID == id)
            return user::menuString(menu, static_cast<UINT>(position), MF_BYPOSITION);
    }
    // Pop-ups are searched only after the whole level has been checked, so a match at this level
    // wins over a deeper one; the depth limit stops a pop-up that contains itself.
    if (depth > 16) return {};
    for (int position = 0; position < count; ++position) {
        HMENU sub = user::getSubMenu(menu, position);
        if (!sub) continue;
        const std::string found = entryText(sub, id, depth + 1);
        if (!found.empty()) return found;
    }
    return {};
}

}  // namespace

void MenuBarSkin::Attach(HWND window, const platform::Library& pictures) {
    window_ = window;
    font_ = skin::MakeFont(skin::kArial, 11);
    popupBrush_.reset(gdi::createSolidBrush(skin::kWhite));
    check_.reset(gdi::loadIcon(pictures, "CHECK", kCheckSize));
    HMENU bar = user::getMenu(window);
    if (!bar) return;
    // The brush is made only once a menu bar exists, since its strip takes the bar's height and
    // position.
    MakeMenuBarBrush(pictures);
    user::setMenuBackground(bar, barBrush_.get());
    const int count = user::getMenuItemCount(bar);
    for (int position = 0; position < count; ++position) {
        MENUITEMINFO info;
        info.fMask = MIIM_FTYPE | MIIM_DATA;
        info.fType = MFT_OWNERDRAW;
        // kMenuBarItem lets Measure tell menu bar entries from pop-up entries, whose item data
        // skinPopup leaves as it is.
        info.dwItemData = kMenuBarItem;
        user::setMenuItemInfo(bar, static_cast<UINT>(position), true, info);
        if (HMENU popup = user::getSubMenu(bar, position)) skinPopup(popup, popupBrush_.get(), 0);
    }
    user::drawMenuBar(window);
}

void MenuBarSkin::MakeMenuBarBrush(const platform::Library& pictures) {
    RECT barRect{};
    RECT windowRect{};
    user::getMenuBarRect(window_, &barRect);
    user::getWindowRect(window_, &windowRect);
    // Even a bar rectangle of zero height gives a strip one row high.
    const int height = std::max<LONG>(1, gdi::rectHeight(barRect));
    gdi::UniqueBitmap picture(gdi::loadBitmap(pictures, "BG_MENU"));
    const SIZE size = skin::BitmapSize(picture.get());
    strip_.reset(gdi::createCompatibleBitmap(nullptr, 1, height));
    if (picture && strip_ && size.cy > 0) {
        // The strip starts where the menu bar lies over the picture's rows.
        gdi::UniqueDC dc(gdi::createCompatibleDC(nullptr));
        gdi::ScopedSelection selected(dc.get(), strip_.get());
        // For example, a bar 30 pixels below the window's top over a 20-row picture gives an
        // origin of 30 % 20 + 2 = 12.
        gdi::setBrushOrigin(dc.get(), 0, ((barRect.top - windowRect.top) % size.cy) + 2);
        skin::FillPattern(dc.get(), {0, 0, 1, height}, picture.get());
    }
    // A missing picture leaves the strip as it is made.
    barBrush_.reset(strip_ ? gdi::createPatternBrush(strip_.get())
                           : gdi::createSolidBrush(skin::kDisabledGrey));
}

void MenuBarSkin::Release() {
    barBrush_.reset();
    popupBrush_.reset();
    strip_.reset();
    font_.reset();
    check_.reset();
    window_ = nullptr;
}

void MenuBarSkin::Measure(MEASUREITEMSTRUCT& item) const {
    HMENU bar = user::getMenu(window_);
    // Without a menu bar nothing is found, so the text is empty and the width is just the spacing
    // or the indent.
    const std::string text = bar ? entryText(bar, item.itemID) : std::string();
    HDC dc = user::getDC(nullptr);
    RECT rect{};
    {
        gdi::ScopedSelection selected(dc, font_.get());
        // A tab-stop width would share its bits with the measuring flag: default stops here.
        gdi::drawText(dc, text, rect, DT_CALCRECT | DT_SINGLELINE | DT_EXPANDTABS);
    }
    user::releaseDC(nullptr, dc);
    const int width = gdi::rectWidth(rect);
    // Menu bar entries keep the height they are given, while pop-up entries get a fixed 16.
    if (item.itemData == kMenuBarItem) {
        // Windows gives owner-drawn menu bar entries a check mark's width more than they ask
        // for; the platform here gives what is asked, so the skin asks for that room itself.
        item.itemWidth = static_cast<UINT>(width + kMenuBarSpacing);
    } else {
        item.itemWidth = static_cast<UINT>(width + kTextIndent);
        item.itemHeight = kPopupItemHeight;
    }
}

void MenuBarSkin::Draw(const DRAWITEMSTRUCT& item) const {
    // For menu items, the item's window handle field carries the menu handle, and comparing it
    // with the bar's handle tells bar entries from pop-up entries.
    const auto menu = reinterpret_cast<HMENU>(item.hwndItem);
    const bool onBar = menu == user::getMenu(window_);
    RECT text = item.rcItem;
    RECT highlight = item.rcItem;
    if (onBar) {
        // Bar text sits 2 pixels down and is 19 high; the highlight is 3 pixels in at each side
        // and ends 3 above the text's bottom. For an entry spanning 0 to 60 across from row 0, the
        // text covers rows 2 to 21 and the highlight spans 3 to 57 across and rows 2 to 18.
        text.top += 2;
        text.bottom = text.top + kMenuBarTextHeight;
        highlight = {text.left + 3, text.top, text.right - 3, text.bottom - 3};
    } else {
        // Pop-up text moves right by the indent, which leaves the highlight's left corner for the
        // 13-pixel check icon.
        text = gdi::offsetRect(text, kTextIndent, 0);
    }
    HDC dc = item.hDC;
    COLORREF ink = skin::kBlack;
    // A greyed or disabled entry gets only dim text over whatever is already there. A selected or
    // hot entry gets a blue, black-edged rectangle and white text. Any other entry is filled with
    // its menu's brush.
    if (item.itemState & (ODS_GRAYED | ODS_DISABLED)) {
        ink = skin::kDimText;
    } else if (item.itemState & (ODS_SELECTED | ODS_HOTLIGHT)) {
        gdi::UniqueBrush fill(gdi::createSolidBrush(skin::kHighlight));
        gdi::UniquePen outline(gdi::createPen(PS_SOLID, 1, skin::kBlack));
        gdi::ScopedSelection brush(dc, fill.get());
        gdi::ScopedSelection pen(dc, outline.get());
        gdi::rectangle(dc, highlight.left, highlight.top, highlight.right, highlight.bottom);
        ink = skin::kWhite;
    } else {
        gdi::fillRect(dc, highlight, onBar ? barBrush_.get() : popupBrush_.get());
    }
    const std::string label = entryText(menu, item.itemID);
    gdi::ScopedSelection font(dc, font_.get());
    gdi::setBkMode(dc, TRANSPARENT);
    gdi::setTextColor(dc, ink);
    gdi::drawText(dc, label, text, onBar ? DT_CENTER | DT_SINGLELINE : kPopupTextFormat);
    if ((item.itemState & ODS_CHECKED) && check_)
        gdi::drawIconEx(dc, highlight.left, highlight.top, check_.get(), kCheckSize, kCheckSize);
}

bool MenuBarSkin::HandleMessage(HWND, UINT message, WPARAM, LPARAM lParam, LRESULT& result) {
    if (!window_) return false;
    if (message == WM_MEASUREITEM) {
        auto* item = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
        // Menus send control identifier 0; other owner-drawn controls are left to the window.
        if (item->CtlType != ODT_MENU || item->CtlID != 0) return false;
        Measure(*item);
        result = TRUE;
        return true;
    }
    if (message == WM_DRAWITEM) {
        const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        if (item->CtlType != ODT_MENU || item->CtlID != 0) return false;
        Draw(*item);
        result = TRUE;
        return true;
    }
    return false;
}
