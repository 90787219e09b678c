/*
 * Measures, lays out and draws menu items, both in the menu bar and in pop-ups. layoutPopup and
 * layoutBar measure each entry with the menu font, or ask the owner with WM_MEASUREITEM for
 * owner-drawn entries, and store the item rectangles with storeItemRects. drawMenuItem reads those
 * stored rectangles, so a layout has to come before any drawing. Owner-drawn entries are first
 * offered to the owner through WM_DRAWITEM and are drawn as plain entries when the owner does not
 * handle it.
 */
#include "platform/user/controls/menu_drawing.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "platform/gdi/brush.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/font.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/pen.h"
#include "platform/gdi/shapes.h"
#include "platform/gdi/text.h"
#include "platform/user/controls/control_drawing.h"
#include "platform/user/controls/menu_table.h"
#include "platform/user/messaging.h"
#include "platform/user/owner_draw.h"
#include "platform/user/paint.h"
#include "platform/user/system_colors.h"

namespace platform::user::detail {
namespace {

HFONT menuFont() { return static_cast<HFONT>(gdi::getStockObject(DEFAULT_GUI_FONT)); }

// The part before "\t" and the shortcut text after it.
std::pair<std::string_view, std::string_view> splitLabel(std::string_view text) {
    // "Open\tCtrl+O" gives "Open" and "Ctrl+O"; with no tab the whole text is the label and the
    // shortcut is empty.
    const size_t tab = text.find('\t');
    if (tab == std::string_view::npos) return {text, {}};
    return {text.substr(0, tab), text.substr(tab + 1)};
}

// A DC for measuring, with the menu font selected.
class MeasuringDC {
public:
    // dc_ is declared before font_, so the screen DC exists before the menu font is selected into
    // it.
    MeasuringDC() : dc_(getDC(nullptr)), font_(dc_, menuFont()) {}
    ~MeasuringDC() { releaseDC(nullptr, dc_); }
    MeasuringDC(const MeasuringDC&) = delete;
    MeasuringDC& operator=(const MeasuringDC&) = delete;

    // Measures with DT_CALCRECT on a zero rectangle; empty text skips the call and gives 0.
    int width(std::string_view text) const {
        if (text.empty()) return 0;
        RECT rect{0, 0, 0, 0};
        gdi::drawText(dc_, text, rect, DT_CALCRECT | DT_SINGLELINE);
        return rect.right - rect.left;
    }
    int lineHeight() const {
        TEXTMETRIC metrics;
        // Falls back to a fixed height when the text metrics cannot be read.
        return gdi::getTextMetrics(dc_, metrics) ? metrics.tmHeight : 13;
    }

private:
    HDC dc_;
    gdi::ScopedSelection font_;
};

// The owner's size for an owner-drawn entry; none when the owner does not measure it (the
// entry is then measured and drawn as a plain one, so that it stays usable).
std::optional<SIZE> measureOwnerDrawn(const MenuEntry& entry, HWND owner, int defaultHeight) {
    // The default height goes in as itemHeight, so an owner that only sets the width keeps that
    // height; the reply counts only when the message returns nonzero.
    MEASUREITEMSTRUCT measure{ODT_MENU,  0, entry.id, 0, static_cast<UINT>(defaultHeight),
                              entry.data};
    if (owner == nullptr ||
        !sendMessage(owner, WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&measure))) {
        return std::nullopt;
    }
    // Both sizes are capped at 0x7FFF so that the UINT values stay positive as LONG.
    return SIZE{static_cast<LONG>(std::min<UINT>(measure.itemWidth, 0x7FFF)),
                static_cast<LONG>(std::min<UINT>(measure.itemHeight, 0x7FFF))};
}

SIZE measurePopupItem(const MenuEntry& entry, HWND owner, const MeasuringDC& measuring) {
    // Line height plus 4, but at least 16: a 13-pixel font gives 17, a 10-pixel font gives 16.
    const int height = std::max(measuring.lineHeight() + 4, 16);
    if (entry.ownerDrawn()) {
        if (auto measured = measureOwnerDrawn(entry, owner, height)) return *measured;
    }
    // Separators have zero width, so they never widen the pop-up; layoutPopup stretches them to
    // the widest row.
    if (entry.separator()) return {0, kSeparatorHeight};
    auto [label, shortcut] = splitLabel(entry.text);
    // A 30-pixel label is kCheckSpace + 30 + kArrowSpace wide; a shortcut adds one more
    // kArrowSpace as a gap plus its own width.
    int width = kCheckSpace + measuring.width(label) + kArrowSpace;
    if (!shortcut.empty()) width += kArrowSpace + measuring.width(shortcut);
    return {width, height};
}

UINT ownerDrawState(const MenuEntry& entry) {
    UINT state = 0;
    if (entry.selected()) state |= ODS_SELECTED;
    if (entry.state & MF_GRAYED) state |= ODS_GRAYED;
    if (entry.state & MF_DISABLED) state |= ODS_DISABLED;
    if (entry.checked()) state |= ODS_CHECKED;
    if (entry.state & MF_DEFAULT) state |= ODS_DEFAULT;
    return state;
}

// A tick, seven pixels wide and two thick, centred in `box`.
void drawCheck(HDC dc, const RECT& box, COLORREF color, bool radio) {
    // The radio mark is three overlapping rectangles forming a rounded 7-by-7 dot around the
    // centre.
    const int cx = (box.left + box.right) / 2;
    const int cy = (box.top + box.bottom) / 2;
    if (radio) {
        fillColor(dc, {cx - 1, cy - 3, cx + 2, cy + 4}, color);
        fillColor(dc, {cx - 3, cy - 1, cx + 4, cy + 2}, color);
        fillColor(dc, {cx - 2, cy - 2, cx + 3, cy + 3}, color);
        return;
    }
    gdi::UniquePen pen(gdi::createPen(PS_SOLID, 1, color));
    gdi::ScopedSelection selected(dc, pen.get());
    // The tick is drawn twice, the second pass one pixel lower, from (cx-3, y-1) down to (cx-1,
    // y+1) and up to (cx+4, y-4).
    for (int thickness = 0; thickness < 2; ++thickness) {
        const int y = cy + thickness;
        gdi::moveTo(dc, cx - 3, y - 1);
        gdi::lineTo(dc, cx - 1, y + 1);
        gdi::lineTo(dc, cx + 4, y - 4);
    }
}

// A right-pointing triangle, seven pixels high, ending `box.right` - 6.
void drawArrow(HDC dc, const RECT& box, COLORREF color) {
    const int cy = (box.top + box.bottom) / 2;
    // Column 0 spans cy-3 to cy+4, seven pixels, and each column loses one pixel at each end, down
    // to a single pixel at x+3 = right-7.
    const int x = box.right - 10;
    for (int column = 0; column < 4; ++column) {
        fillColor(dc, {x + column, cy - 3 + column, x + column + 1, cy + 4 - column}, color);
    }
}

COLORREF textColorOf(const MenuEntry& entry) {
    // Disabled wins over selection, so a highlighted disabled item still shows grey text.
    if (entry.disabled()) return sysColor(COLOR_GRAYTEXT);
    return sysColor(entry.selected() ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT);
}

void drawSeparator(HDC dc, const RECT& rect) {
    // Two one-pixel lines, shadow above highlight, centred vertically and inset one pixel from
    // each side.
    const int y = (rect.top + rect.bottom) / 2 - 1;
    fillColor(dc, {rect.left + 1, y, rect.right - 1, y + 1}, sysColor(COLOR_3DSHADOW));
    fillColor(dc, {rect.left + 1, y + 1, rect.right - 1, y + 2}, sysColor(COLOR_3DHILIGHT));
}

void drawPopupItem(const MenuEntry& entry, HDC dc) {
    const RECT& rect = entry.rect;
    if (entry.separator()) {
        drawSeparator(dc, rect);
        return;
    }
    // An unselected item is not filled here; it relies on the background already painted by
    // paintPopup or by drawMenuItem's ODA_SELECT step.
    if (entry.selected()) fillColor(dc, rect, sysColor(COLOR_HIGHLIGHT));
    const COLORREF color = textColorOf(entry);
    if (entry.checked()) {
        drawCheck(dc, {rect.left, rect.top, rect.left + kCheckSpace, rect.bottom}, color,
                  (entry.type & MFT_RADIOCHECK) != 0);
    }
    gdi::setTextColor(dc, color);
    auto [label, shortcut] = splitLabel(entry.text);
    // The label starts after the check column and the shortcut is right-aligned in the same
    // rectangle, ending before the arrow column.
    RECT textRect{rect.left + kCheckSpace, rect.top, rect.right - kArrowSpace, rect.bottom};
    gdi::drawText(dc, label, textRect, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
    if (!shortcut.empty()) {
        gdi::drawText(dc, shortcut, textRect, DT_SINGLELINE | DT_VCENTER | DT_RIGHT);
    }
    if (entry.subMenu != nullptr) drawArrow(dc, rect, color);
}

void drawBarItem(const MenuEntry& entry, HDC dc) {
    // In the bar a separator is only a gap; nothing is drawn in it.
    if (entry.separator()) return;
    if (entry.selected()) fillColor(dc, entry.rect, sysColor(COLOR_HIGHLIGHT));
    gdi::setTextColor(dc, textColorOf(entry));
    RECT textRect = entry.rect;
    // Only the label is shown, centred; any shortcut text is dropped in the bar.
    gdi::drawText(dc, splitLabel(entry.text).first, textRect,
                  DT_SINGLELINE | DT_VCENTER | DT_CENTER);
}

}  // namespace

// Returns the pop-up's full size, border included. Example: rows 20 and 8 high with widest 100
// give rectangles from kPopupBorder to kPopupBorder+20 and to kPopupBorder+28, all 100 wide, and
// size (100 + 2*kPopupBorder, 28 + 2*kPopupBorder).
SIZE layoutPopup(HMENU menu, HWND owner) {
    auto record = readMenu(menu);
    if (!record) return {};
    std::vector<SIZE> sizes;
    {
        MeasuringDC measuring;
        for (const auto& entry : record->items) {
            sizes.push_back(measurePopupItem(entry, owner, measuring));
        }
    }
    LONG width = 0;
    for (const SIZE& size : sizes) width = std::max(width, size.cx);
    std::vector<RECT> rects;
    LONG y = kPopupBorder;
    for (const SIZE& size : sizes) {
        rects.push_back({kPopupBorder, y, kPopupBorder + width, y + size.cy});
        y += size.cy;
    }
    storeItemRects(menu, rects);
    return {width + 2 * kPopupBorder, y + kPopupBorder};
}

// Items go left to right from bar.left at the full bar height; nothing wraps, so items past the
// bar's right edge keep rectangles outside it.
void layoutBar(HMENU menu, HWND owner, const RECT& bar) {
    auto record = readMenu(menu);
    if (!record) return;
    std::vector<RECT> rects;
    {
        MeasuringDC measuring;
        const int height = gdi::rectHeight(bar);
        LONG x = bar.left;
        for (const auto& entry : record->items) {
            LONG width = 0;
            auto measured =
                entry.ownerDrawn() ? measureOwnerDrawn(entry, owner, height) : std::nullopt;
            if (measured) {
                // Only the owner's width is used; the height stays the bar's.
                width = measured->cx;
            } else if (entry.separator()) {
                width = kBarItemPadding;
            } else {
                width = measuring.width(splitLabel(entry.text).first) + 2 * kBarItemPadding;
            }
            rects.push_back({x, bar.top, x + width, bar.bottom});
            x += width;
        }
    }
    storeItemRects(menu, rects);
}

void fillMenuBackground(HMENU menu, HDC dc, const RECT& area) {
    auto record = readMenu(menu);
    // A dead menu, or one with no background set, uses the system menu colour.
    HBRUSH brush =
        record && record->background != nullptr ? record->background : sysColorBrush(COLOR_MENU);
    gdi::fillRect(dc, area, brush);
}

void drawMenuItem(HMENU menu, int position, HWND owner, HDC dc, bool inBar, UINT action) {
    auto record = readMenu(menu);
    // A dead menu or an out-of-range position draws nothing.
    if (!record || position < 0 || static_cast<size_t>(position) >= record->items.size()) return;
    const MenuEntry& entry = record->items[static_cast<size_t>(position)];
    // The menu font is selected only for this call; text is drawn transparently over whatever fill
    // lies beneath.
    gdi::ScopedSelection font(dc, menuFont());
    gdi::setBkMode(dc, TRANSPARENT);
    if (entry.ownerDrawn()) {
        DRAWITEMSTRUCT draw{ODT_MENU,
                            0,
                            entry.id,
                            action,
                            ownerDrawState(entry),
                            reinterpret_cast<HWND>(menu),
                            dc,
                            entry.rect,
                            entry.data};
        // With no owner, or a zero reply, the owner-drawn entry falls through to plain drawing.
        if (owner != nullptr && sendMessage(owner, WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&draw)))
            return;
    }
    // Unselecting: the background comes back first.
    if (action == ODA_SELECT && !entry.selected()) fillMenuBackground(menu, dc, entry.rect);
    if (inBar) {
        drawBarItem(entry, dc);
    } else {
        drawPopupItem(entry, dc);
    }
}

void paintPopup(HMENU menu, HWND owner, HDC dc, SIZE size) {
    // Drawn in the pop-up's own coordinates, with `size` as returned by layoutPopup; the fill and
    // raised edge come first, then each item over them.
    const RECT whole{0, 0, size.cx, size.cy};
    fillMenuBackground(menu, dc, whole);
    raisedEdge(dc, whole);
    const int count = getMenuItemCount(menu);
    for (int i = 0; i < count; ++i) drawMenuItem(menu, i, owner, dc, false, ODA_DRAWENTIRE);
}

}  // namespace platform::user::detail
