// Pictures of dialog controls: three-piece push buttons, image push buttons, check box and radio
// button marks, tabs.

#include <cmath>

#include "resources/pictures/palette.h"
#include "resources/pictures/picture_set.h"

namespace pictures {
namespace {

using namespace palette;

// Three-piece buttons stand in the dialog's button area, so their corners show its colour.
constexpr int kButtonHeight = 24;
constexpr int kCapWidth = 6;
constexpr int kMiddleWidth = 4;

struct ButtonLook {
    Rgba capTop, capBottom;  // the caps are solid; the middle carries their colour as a rim
    Rgba faceTop, faceBottom;
    bool solidFace;
};

const ButtonLook kNormal{kNavyLight, kNavy, kWhite, kPale, false};
const ButtonLook kHover{kNavyLight, kNavy, kNavyLight, kNavy, true};
const ButtonLook kDefault{kAccentLight, kAccentDark, kWhite, rgb(251, 238, 245), false};

// A cap is the rounded end of a pill; `left` says which end.
Canvas buttonCap(const ButtonLook& look, bool left) {
    Canvas canvas(kCapWidth, kButtonHeight, kButtonArea);
    const double x0 = left ? 0 : -40;
    const double x1 = left ? 40 : kCapWidth;
    canvas.draw(sdf::roundBox(x0, 0, x1, kButtonHeight, 6),
                vertical(look.capTop, look.capBottom, 0, kButtonHeight));
    return canvas;
}

Canvas buttonMiddle(const ButtonLook& look) {
    Canvas canvas(kMiddleWidth, kButtonHeight, kWhite);
    canvas.fillRect(0, 0, kMiddleWidth, kButtonHeight,
                    vertical(look.capTop, look.capBottom, 0, kButtonHeight));
    if (!look.solidFace) {
        canvas.fillRect(0, 1, kMiddleWidth, kButtonHeight - 1,
                        vertical(look.faceTop, look.faceBottom, 1, kButtonHeight - 1));
    }
    return canvas;
}

// Image push buttons: a disc with a chevron, the caption goes below it.
enum class DiscState { Disabled, Normal, Pressed, Hover, Default };

Canvas blankButton(DiscState state) {
    constexpr double kCentre = 15;
    constexpr double kRadius = 11;
    Canvas canvas(30, 30, kButtonArea);
    const double shift = state == DiscState::Pressed ? 1 : 0;
    if (state != DiscState::Pressed && state != DiscState::Disabled) {
        canvas.draw(sdf::circle(kCentre, kCentre + 1.5, kRadius + 0.5),
                    solid(withAlpha(kShadow, 0.22)));
    }
    if (state == DiscState::Hover) {
        canvas.draw(sdf::circle(kCentre, kCentre, kRadius + 3), solid(withAlpha(kHighlight, 0.45)));
    }
    Paint face = vertical(kNavyLight, kNavy, 4, 26);
    Rgba ink = kWhite;
    if (state == DiscState::Disabled) {
        face = vertical(kDisabledFill, rgb(226, 229, 235), 4, 26);
        ink = kDisabledInk;
    } else if (state == DiscState::Pressed) {
        face = vertical(kNavy, kNavyDark, 4, 26);
    } else if (state == DiscState::Hover) {
        face = vertical(rgb(120, 170, 218), kNavyLight, 4, 26);
    }
    canvas.draw(sdf::circle(kCentre, kCentre + shift, kRadius), face);
    if (state == DiscState::Disabled) {
        canvas.draw(sdf::outline(sdf::circle(kCentre, kCentre, kRadius - 0.5), 1),
                    solid(kDisabled));
    }
    if (state == DiscState::Default) {
        canvas.draw(sdf::outline(sdf::circle(kCentre, kCentre, kRadius + 1.5), 2.2),
                    solid(kAccent));
    }
    canvas.draw(
        sdf::polyline(
            {{13 + shift, 10 + shift}, {18 + shift, 15 + shift}, {13 + shift, 20 + shift}}, 1.2),
        solid(ink));
    return canvas;
}

// Marks: four images stacked: checked, unchecked, checked disabled, unchecked disabled. Each
// image is 13 x 16; the mark sits 2 pixels down so it lines up with the caption.
constexpr int kMarkWidth = 13;
constexpr int kMarkHeight = 16;

Canvas markStrip(bool radio) {
    Canvas canvas(kMarkWidth, kMarkHeight * 4, kWhite);
    for (int k = 0; k < 4; ++k) {
        const bool checked = k % 2 == 0;
        const bool enabled = k < 2;
        const double top = k * kMarkHeight + 2;
        const Rgba border = enabled ? kNavy : kDisabled;
        const Paint fill =
            enabled ? vertical(kWhite, kPale, top, top + 13) : solid(rgb(246, 246, 246));
        const Sdf shape =
            radio ? sdf::circle(6.5, top + 6.5, 6.5) : sdf::roundBox(0, top, 13, top + 13, 2.5);
        canvas.draw(shape, solid(border));
        canvas.draw(
            sdf::offset(radio ? sdf::circle(6.5, 6.5, 5.5) : sdf::roundBox(1, 1, 12, 12, 1.5), 0,
                        top),
            fill);
        if (!checked) continue;
        const Rgba ink = enabled ? kAccent : kDisabled;
        if (radio) {
            canvas.draw(sdf::circle(6.5, top + 6.5, 3), solid(ink));
        } else {
            canvas.draw(sdf::polyline({{3.2, top + 6.8}, {5.6, top + 9.3}, {10, top + 3.9}}, 1.05),
                        solid(ink));
        }
    }
    return canvas;
}

// Tabs: the selected tab is taller and opens into the page below; the others are dark with a
// base line. Pixels outside the rounded corners carry the transparent key colour.
constexpr int kTabCap = 8;
constexpr int kActiveTabHeight = 30;
constexpr int kInactiveTabHeight = 24;

Rgba tabPixel(double coverage, const Rgba& inside) {
    if (coverage <= 0) return kTransparentKey;
    return mix(kWhite, inside, coverage);  // edges blend with the white the key shows
}

// One piece of a tab; `edge` is -1 for the left cap, 1 for the right cap, 0 for the middle.
Canvas tabPiece(bool active, int edge) {
    const int width = edge == 0 ? 1 : kTabCap;
    const int height = active ? kActiveTabHeight : kInactiveTabHeight;
    const double radius = active ? 5 : 4;
    const double x0 = edge < 0 ? 0 : -60;
    const double x1 = edge > 0 ? width : 60;
    const Sdf outer = sdf::roundBox(x0, 0, x1, height + 20, radius);
    const Sdf inner = sdf::roundBox(x0 + 1, 1, x1 - 1, height + 20, radius - 1);
    const Paint face = active ? vertical(kWhite, kButtonArea, 1, height - 4)
                              : vertical(rgb(74, 122, 176), rgb(22, 72, 128), 1, height - 2);
    Canvas canvas(width, height, kTransparentKey);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const double px = x + 0.5, py = y + 0.5;
            const double coverage = std::clamp(0.5 - outer(px, py), 0.0, 1.0);
            const double body = std::clamp(0.5 - inner(px, py), 0.0, 1.0);
            Rgba inside = mix(kNavy, face(px, py), body);
            if (!active && y == height - 2) inside = kNavy;  // base line under other tabs
            if (!active && y == height - 1) inside = kWhite;
            canvas.set(x, y, tabPixel(coverage, inside));
        }
    }
    return canvas;
}

Canvas tabSpacer() {
    Canvas canvas(2, kActiveTabHeight, kWhite);
    canvas.fillRect(0, kActiveTabHeight - 2, 2, kActiveTabHeight - 1, kNavy);
    return canvas;
}

}  // namespace

std::vector<Picture> controlPictures() {
    std::vector<Picture> set;
    auto add = [&set](std::string name, Canvas canvas) {
        std::string file = name + ".bmp";
        for (char& c : file) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        set.push_back({std::move(name), std::move(file), false, {std::move(canvas)}});
    };
    add("BTN_L", buttonCap(kNormal, true));
    add("BTN_M", buttonMiddle(kNormal));
    add("BTN_R", buttonCap(kNormal, false));
    add("BTN_MO", buttonMiddle(kHover));
    add("BTN_LD", buttonCap(kDefault, true));
    add("BTN_MD", buttonMiddle(kDefault));
    add("BTN_RD", buttonCap(kDefault, false));
    const std::pair<char, DiscState> states[] = {{'I', DiscState::Disabled},
                                                 {'A', DiscState::Normal},
                                                 {'C', DiscState::Pressed},
                                                 {'O', DiscState::Hover},
                                                 {'D', DiscState::Default}};
    for (const auto& [letter, state] : states)
        add(std::string("BLANK_B") + letter, blankButton(state));
    add("CHECKBTN", markStrip(false));
    add("RADIOBTN", markStrip(true));
    add("TAB_LA", tabPiece(true, -1));
    add("TAB_MA", tabPiece(true, 0));
    add("TAB_RA", tabPiece(true, 1));
    add("TAB_LI", tabPiece(false, -1));
    add("TAB_MI", tabPiece(false, 0));
    add("TAB_RI", tabPiece(false, 1));
    add("TAB_SPC", tabSpacer());
    return set;
}

}  // namespace pictures
