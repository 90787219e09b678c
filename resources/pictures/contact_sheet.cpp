/*
 * Builds one big canvas for viewing the picture set: a main window and a dialog assembled from the
 * pictures, a tiled frame magnified four times, and then every image of every picture on a
 * checkerboard, wrapped into rows. Each helper looks a picture up by name through image() and
 * paints onto a Canvas with fillRect, set and paste. contactSheet measures the assembled views
 * first, because the grid of single images starts below the taller of the two columns they fill.
 */
#include "resources/pictures/contact_sheet.h"

#include <algorithm>

#include "resources/pictures/palette.h"

namespace pictures {
namespace {

using namespace palette;

// If findImage finds nothing, this returns a shared 1x1 magenta canvas, so a missing name shows up
// as magenta instead of failing. The static keeps the returned reference valid after the call.
const Canvas& image(const std::vector<Picture>& set, const char* name) {
    static const Canvas missing(1, 1, rgb(255, 0, 255));
    const Canvas* found = findImage(set, name);
    return found ? *found : missing;
}

// A pattern brush: the tile repeats from the surface's origin.
void pattern(Canvas& target, const Canvas& tile, int x0, int y0, int x1, int y1) {
    // The sample point is taken modulo the tile size in surface coordinates, not relative to x0.
    // For example, a tile 8 wide fills x = 19 from its column 3, so neighbouring fills line up.
    target.fillRect(x0, y0, x1, y1, [&tile](double x, double y) {
        return tile.at(static_cast<int>(x) % tile.width(), static_cast<int>(y) % tile.height());
    });
}

// fillRect's far edges are exclusive here, so y to y + 1 gives a one-pixel line covering x0 up to
// but not including x1.
void hline(Canvas& target, int x0, int x1, int y, Rgba colour) {
    target.fillRect(x0, y, x1, y + 1, colour);
}

void vline(Canvas& target, int x, int y0, int y1, Rgba colour) {
    target.fillRect(x, y0, x + 1, y1, colour);
}

// Nearest-neighbour stretch in x only; rows are copied one to one. For example, a 4-wide piece
// stretched to 10 reads column 7 * 4 / 10 = 2 at x = 7. A width of zero or less draws nothing.
void stretch(Canvas& target, const Canvas& piece, int x0, int y0, int width) {
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < piece.height(); ++y) {
            target.set(x0 + x, y0 + y, piece.at(x * piece.width() / width, y));
        }
    }
}

// The tiled frame as the toolkit paints it: margins, shadow, bordered white page.
void tiledFrame(Canvas& target, const std::vector<Picture>& set, int l, int t, int r, int b) {
    // The page spans l + s to r - s across and t + s to b - s down. Blank tiles cover the top and
    // left margins, and shadow tiles the right and bottom. The NE tile starts one tile below the
    // top and the SW tile one tile in from the left, so the shadow looks offset.
    constexpr int s = kTileSize;
    pattern(target, image(set, "TILE_BLANK"), l, t, r, t + s);
    pattern(target, image(set, "TILE_BLANK"), l, t, l + s, b);
    pattern(target, image(set, "TILE_NE"), r - s, t + s, r, t + 2 * s);
    pattern(target, image(set, "TILE_E"), r - s, t + 2 * s, r, b - s);
    pattern(target, image(set, "TILE_SE"), r - s, b - s, r, b);
    pattern(target, image(set, "TILE_S"), l + 2 * s, b - s, r - s, b);
    pattern(target, image(set, "TILE_SW"), l + s, b - s, l + 2 * s, b);
    target.fillRect(l + s, t + s, r - s, b - s, kBlack);
    // This must come after the black fill: the white page inset by one pixel leaves a one-pixel
    // black border.
    target.fillRect(l + s + 1, t + s + 1, r - s - 1, b - s - 1, kWhite);
}

// Both caps keep their own widths and the middle stretches over what is left. If width is less
// than the two caps together, stretch draws nothing and the caps overlap.
void threePiece(Canvas& target, const std::vector<Picture>& set, int x, int y, int width,
                const char* left, const char* middle, const char* right) {
    const Canvas& l = image(set, left);
    const Canvas& r = image(set, right);
    target.paste(l, x, y);
    stretch(target, image(set, middle), x + l.width(), y, width - l.width() - r.width());
    target.paste(r, x + width - r.width(), y);
}

// One tab painted off-screen the way the tab control does, key colour showing white.
void tab(Canvas& target, const std::vector<Picture>& set, int x, int y, int width, bool active) {
    const Canvas& left = image(set, active ? "TAB_LA" : "TAB_LI");
    const Canvas& middle = image(set, active ? "TAB_MA" : "TAB_MI");
    const Canvas& right = image(set, active ? "TAB_RA" : "TAB_RI");
    const int h = image(set, "TAB_LA").height();
    Canvas piece(width, h, kWhite);
    const int top = h - left.height();
    piece.paste(left, 0, top);
    stretch(piece, middle, left.width(), top, width - left.width() - right.width());
    piece.paste(right, width - right.width(), top);
    for (int py = 0; py < h; ++py) {
        for (int px = 0; px < width; ++px) {
            const Rgba& p = piece.at(px, py);
            // Only r, g and b are compared with the key colour; alpha is ignored.
            const bool key =
                p.r == kTransparentKey.r && p.g == kTransparentKey.g && p.b == kTransparentKey.b;
            target.set(x + px, y + py, key ? kWhite : p);
        }
    }
    // Two navy pixels to the right of the tab, on its second-to-last row, join the base line to
    // the next tab 2 pixels further on.
    target.fillRect(x + width, y + h - 2, x + width + 2, y + h - 1, kNavy);
    if (!active) hline(target, x, x + width + 2, y + h - 1, kWhite);
}

// The dialog is 336 x 252 (36 + 12 * 18). The tiled frame starts below the header, and the bottom
// 60 pixels of the page form the button area under a black rule.
Canvas mockDialog(const std::vector<Picture>& set) {
    const int w = 336, h = 36 + 12 * 18;
    const Canvas& header = image(set, "HEADER_TINY");
    Canvas dialog(w, h, kWhite);
    tiledFrame(dialog, set, 0, header.height(), w, h);
    const int pageBottom = h - kTileSize;
    hline(dialog, kTileSize, w - kTileSize, pageBottom - 61, kBlack);
    dialog.fillRect(kTileSize + 1, pageBottom - 60, w - kTileSize - 1, pageBottom - 1, kButtonArea);
    dialog.fillRect(0, 0, w - header.width(), header.height(), kHeaderGrey);
    dialog.paste(header, w - header.width(), 0);
    dialog.fillRect(0, header.height(), w, header.height() + 3, kAccent);
    // Tabs with the page below them.
    const int tabsTop = 60;
    tab(dialog, set, 24, tabsTop, 70, true);
    tab(dialog, set, 96, tabsTop, 60, false);
    tab(dialog, set, 158, tabsTop, 60, false);
    // The third tab ends at 158 + 60 = 218, and its two navy pixels reach 220. The page's top line
    // carries on from there.
    hline(dialog, 220, w - 24, tabsTop + 28, kNavy);
    dialog.fillRect(24, tabsTop + 30, w - 24, tabsTop + 80, kButtonArea);
    vline(dialog, 24, tabsTop + 28, tabsTop + 80, kNavy);
    const Canvas& check = image(set, "CHECKBTN");
    const Canvas& radio = image(set, "RADIOBTN");
    for (int k = 0; k < 4; ++k) {
        // The mark is sized from the check strip, cut to a quarter of its height, and reused for
        // the radio strip. Both strips are therefore read with the check strip's dimensions, with
        // state k at row offset k * mark height.
        Canvas mark(check.width(), check.height() / 4);
        for (int y = 0; y < mark.height(); ++y) {
            for (int x = 0; x < mark.width(); ++x) {
                mark.set(x, y, check.at(x, y + k * mark.height()));
            }
        }
        dialog.paste(mark, 30 + 22 * k, 150);
        for (int y = 0; y < mark.height(); ++y) {
            for (int x = 0; x < mark.width(); ++x) {
                mark.set(x, y, radio.at(x, y + k * mark.height()));
            }
        }
        dialog.paste(mark, 130 + 22 * k, 150);
    }
    const int row = h - 62;
    threePiece(dialog, set, 42, row, 90, "BTN_LD", "BTN_MD", "BTN_RD");
    threePiece(dialog, set, 140, row, 70, "BTN_L", "BTN_MO", "BTN_R");
    // The two image buttons sit at x = 211 and x = 261.
    dialog.paste(image(set, "BLANK_BA"), w - 45 - 30 - 50, row);
    dialog.paste(image(set, "BLANK_BD"), w - 45 - 30, row);
    return dialog;
}

// The window stacks a header, the button bar with 24 pixels of tiled filler below it, the key
// visual, 25 more filler pixels, and the connect bar. Its height is the sum of these. The border
// lines are drawn after the pastes so they stay on top.
Canvas mockMainWindow(const std::vector<Picture>& set) {
    const int w = 636;
    const Canvas& header = image(set, "HEADER");
    const Canvas& buttonBar = image(set, "BG_BUTTONBAR");
    const Canvas& keyVisual = image(set, "KEYVISUAL");
    const Canvas& connectBar = image(set, "BG_CONNECTBAR");
    const int barTop = header.height();
    const int barHeight = buttonBar.height() + 24;
    const int visualTop = barTop + barHeight;
    const int connectTop = visualTop + keyVisual.height() + 25;
    const int connectHeight = connectBar.height() + 1;
    Canvas window(w, connectTop + connectHeight, kWhite);
    window.paste(header, 0, 0);
    hline(window, 0, header.width(), 0, kBlack);
    vline(window, 0, 0, header.height(), kBlack);
    vline(window, header.width() - 1, 0, header.height(), kBlack);
    window.paste(buttonBar, 0, barTop);
    pattern(window, image(set, "TILE_BLANK"), 1, barTop + buttonBar.height(), w - 1,
            barTop + barHeight);
    hline(window, 0, w, barTop, kBlack);
    hline(window, 0, w, barTop + barHeight - 1, kBlack);
    vline(window, 0, barTop, barTop + barHeight, kBlack);
    vline(window, w - 1, barTop, barTop + barHeight, kBlack);
    hline(window, 0, w, barTop + buttonBar.height() - 1, kBlack);
    window.paste(keyVisual, 0, visualTop);
    pattern(window, image(set, "TILE_BLANK"), 0, visualTop + keyVisual.height(), w, connectTop);
    // The connect bar is built on its own canvas, one pixel taller than its picture. Its image
    // repeats across the full width, and the border and buttons are drawn before the whole bar is
    // pasted in.
    Canvas bar(w, connectHeight);
    pattern(bar, connectBar, 0, 0, w, connectHeight);
    vline(bar, 0, 0, connectBar.height() - 4, kBlack);
    hline(bar, 0, w, connectBar.height() - 4, kBlack);
    vline(bar, w - 1, 0, connectBar.height() - 4, kBlack);
    bar.paste(image(set, "DISCONNECT_I"), 340, kConnectButtonTop);
    bar.paste(image(set, "CONNECT_A"), 492, kConnectButtonTop);
    window.paste(bar, 0, connectTop);
    return window;
}

// Each source pixel becomes a factor x factor block. With factor 3, output x = 7 reads source x =
// 2.
Canvas magnified(const Canvas& source, int factor) {
    Canvas out(source.width() * factor, source.height() * factor);
    for (int y = 0; y < out.height(); ++y) {
        for (int x = 0; x < out.width(); ++x) out.set(x, y, source.at(x / factor, y / factor));
    }
    return out;
}

// The 4-pixel checker of two light greys lies behind the image, which is pasted on top at the same
// size.
Canvas onChecker(const Canvas& source) {
    Canvas out(source.width(), source.height());
    for (int y = 0; y < out.height(); ++y) {
        for (int x = 0; x < out.width(); ++x) {
            out.set(x, y, ((x / 4 + y / 4) % 2) ? rgb(214, 214, 214) : rgb(250, 250, 250));
        }
    }
    out.paste(source, 0, 0);
    return out;
}

}  // namespace

Canvas contactSheet(const std::vector<Picture>& set) {
    constexpr int kWidth = 1120;
    constexpr int kGap = 16;
    std::vector<Canvas> items;
    // Pictures holding several images contribute each of them. Images no larger than 40 x 70 are
    // shown three times their size.
    for (const Picture& picture : set) {
        for (const Canvas& canvas : picture.images) {
            const Canvas shown = onChecker(canvas);
            const bool small = canvas.width() <= 40 && canvas.height() <= 70;
            items.push_back(small ? magnified(shown, 3) : shown);
        }
    }
    // Lay the pictures out in rows below the put-together views.
    const Canvas window = mockMainWindow(set);
    const Canvas dialog = mockDialog(set);
    Canvas frame(72, 72, kWhite);
    tiledFrame(frame, set, 0, 0, 72, 72);
    const Canvas zoomedFrame = magnified(frame, 4);
    // The grid starts one gap below the taller of the window and the right-hand column, which
    // holds the dialog, a gap and the zoomed frame.
    int x = kGap,
        y = kGap + std::max(window.height(), dialog.height() + kGap + zoomedFrame.height());
    y += kGap;
    int rowHeight = 0;
    std::vector<std::pair<int, int>> places;
    for (const Canvas& item : items) {
        // A new row begins when the item plus its trailing gap would pass kWidth. Every item's
        // position is recorded before x moves on, so places matches items index for index.
        if (x + item.width() + kGap > kWidth) {
            x = kGap;
            y += rowHeight + kGap;
            rowHeight = 0;
        }
        places.emplace_back(x, y);
        x += item.width() + kGap;
        rowHeight = std::max(rowHeight, item.height());
    }
    // The height runs to the bottom of the last row plus one gap.
    Canvas sheet(kWidth, y + rowHeight + kGap, rgb(128, 134, 144));
    sheet.paste(window, kGap, kGap);
    // The right-hand column starts one gap after the window, which itself sits one gap from the
    // left edge.
    const int right = kGap * 2 + window.width();
    sheet.paste(dialog, right, kGap);
    sheet.paste(zoomedFrame, right, kGap * 2 + dialog.height());
    for (size_t i = 0; i < items.size(); ++i)
        sheet.paste(items[i], places[i].first, places[i].second);
    return sheet;
}

}  // namespace pictures
