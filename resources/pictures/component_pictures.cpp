// Pictures of the component's own library: splash, connection icon pictures and their mask,
// the menu bar strip, the application icon and the menu check mark.

#include <cmath>

#include "resources/pictures/palette.h"
#include "resources/pictures/picture_set.h"
#include "resources/pictures/stroke_font.h"

namespace pictures {
namespace {

using namespace palette;

Canvas splash() {
    Canvas canvas(420, 240, kWhite);
    canvas.draw(sdf::circle(380, 30, 120), solid(withAlpha(kButtonArea, 0.45)));
    canvas.draw(sdf::circle(440, 150, 70), solid(withAlpha(kHighlight, 0.28)));
    canvas.draw(sdf::circle(300, -40, 60), solid(withAlpha(kButtonArea, 0.4)));
    drawText(canvas, "Tamsuite", 36, 118, textStyle(4.2, 1.7, 1.3, kNavy, kAccent));
    drawText(canvas, "Dashport", 40, 160, textStyle(2.0, 1.6, 1.5, kTitleGrey));
    canvas.fillRect(0, 197, 420, 200, kAccent);
    canvas.fillRect(0, 200, 420, 240, vertical(kPale, kButtonArea, 200, 240));
    return canvas;
}

// The connection icon: a disc, grey while idle and in the accent colour while active, with a
// plug for a dial-up device or two arrows for any other. All four share the mask's disc.
constexpr int kIconSize = 16;
const Sdf kConnectionDisc = sdf::circle(8, 8, 7.5);

bool insideMask(int x, int y) { return kConnectionDisc(x + 0.5, y + 0.5) < 0; }

Canvas connectionPicture(bool dialUp, bool active) {
    Canvas canvas(kIconSize, kIconSize, kStatusBar);
    const Rgba ink = active ? kWhite : rgb(96, 100, 110);
    canvas.draw(kConnectionDisc, active ? vertical(kAccentLight, kAccentDark, 1, 15)
                                        : vertical(rgb(230, 232, 236), rgb(192, 196, 204), 1, 15));
    canvas.draw(sdf::outline(sdf::circle(8, 8, 7), 1),
                solid(active ? kAccentDark : rgb(150, 154, 162)));
    if (dialUp) {
        canvas.draw(sdf::capsule(6.5, 3.8, 6.5, 6.5, 0.75), solid(ink));
        canvas.draw(sdf::capsule(9.5, 3.8, 9.5, 6.5, 0.75), solid(ink));
        canvas.draw(sdf::roundBox(4.6, 6.3, 11.4, 10.6, 1.3), solid(ink));
        canvas.draw(sdf::capsule(8, 10.5, 8, 13.2, 0.8), solid(ink));
    } else {
        canvas.draw(sdf::polyline({{3.6, 6.4}, {5.8, 4.2}, {8, 6.4}}, 0.75), solid(ink));
        canvas.draw(sdf::capsule(5.8, 4.4, 5.8, 11.8, 0.75), solid(ink));
        canvas.draw(sdf::polyline({{8, 9.6}, {10.2, 11.8}, {12.4, 9.6}}, 0.75), solid(ink));
        canvas.draw(sdf::capsule(10.2, 4.2, 10.2, 11.6, 0.75), solid(ink));
    }
    // Outside the mask the picture must be black, so that the mask shows the background.
    for (int y = 0; y < kIconSize; ++y) {
        for (int x = 0; x < kIconSize; ++x) {
            if (!insideMask(x, y)) canvas.set(x, y, kBlack);
        }
    }
    return canvas;
}

Canvas connectionMask() {
    Canvas canvas(kIconSize, kIconSize, kWhite);
    for (int y = 0; y < kIconSize; ++y) {
        for (int x = 0; x < kIconSize; ++x) {
            if (insideMask(x, y)) canvas.set(x, y, kBlack);
        }
    }
    return canvas;
}

Canvas menuStrip() {
    Canvas canvas(8, 20, kWhite);
    canvas.fillRect(0, 0, 8, 20, vertical(kWhite, rgb(230, 235, 245), 0, 20));
    return canvas;
}

// The application icon: a navy tile with a white "T" and the accent dot.
Canvas applicationIcon(int size) {
    const double s = size / 32.0;
    Canvas canvas(size, size, rgb(0, 0, 0, 0));
    canvas.draw(sdf::roundBox(1 * s, 1 * s, 31 * s, 31 * s, 7 * s),
                vertical(kNavyLight, kNavy, 1 * s, 31 * s));
    canvas.draw(sdf::capsule(8 * s, 9.5 * s, 24 * s, 9.5 * s, 2.2 * s), solid(kWhite));
    canvas.draw(sdf::capsule(16 * s, 9.5 * s, 16 * s, 25 * s, 2.2 * s), solid(kWhite));
    canvas.draw(sdf::circle(24.5 * s, 22.5 * s, 3.2 * s), solid(kAccentLight));
    return canvas;
}

// The check mark of menu entries: the accent colour with a white rim, so that it reads on
// white entries and on the blue highlight alike.
Canvas checkIcon(int size) {
    const double s = size / 16.0;
    Canvas canvas(size, size, rgb(0, 0, 0, 0));
    const std::vector<std::pair<double, double>> mark = {
        {3.2 * s, 8.4 * s}, {6.6 * s, 11.8 * s}, {12.8 * s, 4.2 * s}};
    canvas.draw(sdf::polyline(mark, 2.4 * s), solid(kWhite));
    canvas.draw(sdf::polyline(mark, 1.25 * s), solid(kAccent));
    return canvas;
}

}  // namespace

std::vector<Picture> componentPictures() {
    std::vector<Picture> set;
    set.push_back({"242", "splash.bmp", false, {splash()}});
    set.push_back({"225", "connection_dialup_idle.bmp", false, {connectionPicture(true, false)}});
    set.push_back({"226", "connection_dialup_active.bmp", false, {connectionPicture(true, true)}});
    set.push_back({"227", "connection_other_idle.bmp", false, {connectionPicture(false, false)}});
    set.push_back({"228", "connection_other_active.bmp", false, {connectionPicture(false, true)}});
    set.push_back({"230", "connection_mask.bmp", false, {connectionMask()}});
    set.push_back({"BG_MENU", "bg_menu.bmp", false, {menuStrip()}});
    Picture application{"128", "application.ico", true, {}};
    application.images.push_back(applicationIcon(32));
    application.images.push_back(applicationIcon(16));
    set.push_back(std::move(application));
    Picture check{"CHECK", "check.ico", true, {}};
    check.images.push_back(checkIcon(16));
    check.images.push_back(checkIcon(13));
    set.push_back(std::move(check));
    return set;
}

}  // namespace pictures
