/*
 * Checks TileSet's frame and blank fill pixel by pixel on an off-screen canvas. colouredTiles
 * gives each tile its own solid colour and marks the blank tile's origin, so any pixel tells which
 * tile and which pattern phase painted it. expectedAt restates PaintFrame's geometry on its own
 * terms, in painting order. The parameterised test compares every canvas pixel with it, and the
 * loading tests use the real skin library.
 */
#include "skin/tile_set.h"

#include <gtest/gtest.h>

#include <optional>
#include <utility>

#include "platform/gdi/brush.h"
#include "platform/gdi/tests/canvas.h"
#include "skin/tests/skin_fixture.h"

namespace skin {
namespace {

using platform::gdi::testing::Canvas;
using testing::solidBitmap;

constexpr COLORREF kPage = RGB(250, 250, 200);
constexpr COLORREF kBlankInk = RGB(90, 90, 90);
constexpr COLORREF kBlankMark = RGB(255, 0, 0);  // the blank tile's (0, 0)
constexpr COLORREF kCanvas = RGB(255, 255, 255);

// The tiles in loading order, each of its own colour; the blank tile carries a mark at its
// (0, 0), so that its pattern shows where it starts.
constexpr std::pair<TileSet::Tile, COLORREF> kShadowTiles[] = {
    {TileSet::kNorthEast, RGB(0, 0, 200)},
    {TileSet::kEast, RGB(0, 160, 0)},
    {TileSet::kSouth, RGB(160, 0, 160)},
    {TileSet::kSouthWest, RGB(0, 160, 160)},
    {TileSet::kSouthEast, RGB(200, 120, 0)}};

// With withSouthEast false the south-east slot stays empty, to show that an empty slot paints
// nothing.
TileSet colouredTiles(bool withSouthEast) {
    TileSet tiles;
    platform::gdi::UniqueBitmap blank = solidBitmap(kTileSize, kTileSize, kBlankInk);
    {
        platform::gdi::UniqueDC dc(platform::gdi::createCompatibleDC(nullptr));
        platform::gdi::ScopedSelection selected(dc.get(), blank.get());
        // The block closes the DC before the bitmap moves into the set.
        platform::gdi::setPixel(dc.get(), 0, 0, kBlankMark);
    }
    tiles.Replace(TileSet::kBlank, blank.release());
    for (auto [tile, colour] : kShadowTiles) {
        if (tile == TileSet::kSouthEast && !withSouthEast) continue;
        tiles.Replace(tile, solidBitmap(kTileSize, kTileSize, colour).release());
    }
    return tiles;
}

COLORREF tileColour(TileSet::Tile tile) {
    for (auto [which, colour] : kShadowTiles)
        if (which == tile) return colour;
    return kCanvas;
}

// What the frame over `outer` shows at (x, y), stated piece by piece: later pieces lie over
// earlier ones, as they are painted.
std::optional<COLORREF> expectedAt(const RECT& outer, int x, int y, bool withSouthEast) {
    const auto [l, t, r, b] = outer;
    constexpr int s = kTileSize;
    const POINT p{x, y};
    using platform::gdi::ptInRect;
    std::optional<COLORREF> colour;
    // The mark repeats wherever both coordinates are multiples of the tile size, e.g. (24, 12)
    // with 12-pixel tiles, because the pattern is anchored at the DC origin, not at the rect.
    const COLORREF blank = (x % s == 0 && y % s == 0) ? kBlankMark : kBlankInk;
    if (ptInRect({l, t, r, t + s}, p) || ptInRect({l, t, l + s, b}, p)) colour = blank;
    if (ptInRect({r - s, t + s, r, t + 2 * s}, p)) colour = tileColour(TileSet::kNorthEast);
    if (ptInRect({r - s, t + 2 * s, r, b - s}, p)) colour = tileColour(TileSet::kEast);
    // Without the south-east tile nothing else covers this corner, so it keeps the canvas colour.
    if (ptInRect({r - s, b - s, r, b}, p) && withSouthEast)
        colour = tileColour(TileSet::kSouthEast);
    if (ptInRect({l + 2 * s, b - s, r - s, b}, p)) colour = tileColour(TileSet::kSouth);
    if (ptInRect({l + s, b - s, l + 2 * s, b}, p)) colour = tileColour(TileSet::kSouthWest);
    const RECT page{l + s, t + s, r - s, b - s};
    // The page is drawn last with a one-pixel black pen, so its outermost ring is black and its
    // inside is page colour.
    if (ptInRect(page, p)) {
        const bool border =
            x == page.left || x == page.right - 1 || y == page.top || y == page.bottom - 1;
        colour = border ? RGB(0, 0, 0) : kPage;
    }
    // An empty result means no piece covers the pixel.
    return colour;
}

struct FrameCase {
    const char* name;
    RECT outer;
    bool withSouthEast;
};

class TiledFrameTest : public ::testing::TestWithParam<FrameCase> {};

TEST_P(TiledFrameTest, PaintsEveryPieceInItsPlace) {
    const FrameCase& c = GetParam();
    TileSet tiles = colouredTiles(c.withSouthEast);
    Canvas canvas(120, 120);
    platform::gdi::UniqueBrush page(platform::gdi::createSolidBrush(kPage));
    const RECT inner = tiles.PaintFrame(canvas.dc(), c.outer, page.get());
    // The returned rect is the page, 12 pixels in from each side of the outer rect.
    EXPECT_EQ(inner,
              (RECT{c.outer.left + 12, c.outer.top + 12, c.outer.right - 12, c.outer.bottom - 12}));
    for (int y = 0; y < canvas.height(); ++y) {
        for (int x = 0; x < canvas.width(); ++x) {
            const COLORREF expected = expectedAt(c.outer, x, y, c.withSouthEast).value_or(kCanvas);
            ASSERT_EQ(canvas.at(x, y), expected) << c.name << " at " << x << "," << y;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Frames, TiledFrameTest,
    ::testing::Values(
        // Three tiles wide: the page is one tile, the bottom shadow only its left end.
        FrameCase{"three tiles", {0, 0, 36, 36}, true},
        // Away from the origin the blank pattern still starts at the DC's origin.
        FrameCase{"offset", {12, 24, 96, 108}, true},
        FrameCase{"no south-east tile", {0, 0, 72, 60}, false}),
    [](const auto& info) {
        // Test names may hold only letters, digits and underscores, so spaces and hyphens become
        // underscores.
        std::string name = info.param.name;
        for (char& c : name)
            if (c == ' ' || c == '-') c = '_';
        return name;
    });

TEST(TileSetTest, LoadsTheSixTilesOfTheSkin) {
    TileSet tiles;
    // Load only stores the owner, so any handle value serves here.
    ASSERT_TRUE(tiles.Load(reinterpret_cast<HWND>(2), testing::skinLibrary()));
    EXPECT_EQ(tiles.Owner(), reinterpret_cast<HWND>(2));
    // Every tile of the shipped skin is one tile square.
    for (int tile = 0; tile < TileSet::kTileCount; ++tile) {
        EXPECT_EQ(platform::gdi::bitmapSize(tiles.Get(static_cast<TileSet::Tile>(tile))),
                  (SIZE{kTileSize, kTileSize}))
            << tile;
    }
}

TEST(TileSetTest, AMissingTileLeavesItsSlotEmpty) {
    // A default Library loads nothing, so every slot is reset to null and Load reports failure.
    platform::Library none;
    TileSet tiles;
    EXPECT_FALSE(tiles.Load(nullptr, none));
    EXPECT_EQ(tiles.Get(TileSet::kBlank), nullptr);
}

TEST(TileSetTest, BlankFillRepeatsTheBlankTile) {
    TileSet tiles = colouredTiles(true);
    Canvas canvas(40, 40);
    // The fill covers 5 up to but not including 30; (12, 24) lies on the origin-anchored mark grid
    // even though the rect starts at 5.
    tiles.FillBlank(canvas.dc(), {5, 5, 30, 30});
    EXPECT_EQ(canvas.at(4, 4), kCanvas);
    EXPECT_EQ(canvas.at(5, 5), kBlankInk);
    EXPECT_EQ(canvas.at(12, 24), kBlankMark);
    EXPECT_EQ(canvas.at(29, 29), kBlankInk);
    EXPECT_EQ(canvas.at(30, 30), kCanvas);
}

}  // namespace
}  // namespace skin
