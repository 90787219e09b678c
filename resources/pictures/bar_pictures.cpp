// Pictures of the main window's bars: application header, button bar, key visual, connect bar
// and the connect bar's two buttons.

#include <cmath>

#include "resources/pictures/palette.h"
#include "resources/pictures/picture_set.h"
#include "resources/pictures/stroke_font.h"

namespace pictures {
namespace {

using namespace palette;

constexpr int kBarWidth = 636;                              // the width of the main window's band
constexpr int kConnectPanelBottom = kConnectBarHeight - 4;  // where the bar draws its base line

void softDiscs(Canvas& canvas, double cx, double cy, double scale, double strength) {
    canvas.draw(sdf::circle(cx, cy, 150 * scale), solid(withAlpha(kButtonArea, 0.5 * strength)));
    canvas.draw(sdf::circle(cx + 95 * scale, cy + 120 * scale, 110 * scale),
                solid(withAlpha(kHighlight, 0.32 * strength)));
    canvas.draw(sdf::circle(cx - 95 * scale, cy - 140 * scale, 90 * scale),
                solid(withAlpha(kButtonArea, 0.4 * strength)));
}

// An arc of the accent colour: part of a ring, cut by a half-plane.
void accentArc(Canvas& canvas, double cx, double cy, double radius, double width) {
    const Sdf ring = sdf::outline(sdf::circle(cx, cy, radius), width);
    const Sdf upperLeft = [cx, cy](double x, double y) { return (x - cx) + (y - cy) * 0.6 + 10; };
    canvas.draw(sdf::intersect(ring, upperLeft), solid(kAccent));
}

void wordmark(Canvas& canvas, double left, double baseline, double unit, Rgba colour) {
    drawText(
        canvas, "Tamsuite", left, baseline,
        {.unit = unit, .stroke = 1.7, .tracking = 1.3, .colour = colour, .dotColour = kAccent});
}

Canvas applicationHeader() {
    Canvas canvas(kBarWidth, 60, kHeaderGrey);
    softDiscs(canvas, 560, 40, 0.45, 1);
    wordmark(canvas, 22, 38, 2.4, kNavy);
    const TextStyle subtitle = textStyle(1.5, 1.6, 1.4, kTitleGrey);
    drawText(canvas, "Dashport",
             22 + textWidth("Tamsuite", textStyle(2.4, 1.7, 1.3, palette::kBlack)) + 14, 38,
             subtitle);
    canvas.fillRect(0, 57, kBarWidth, 60, kAccent);
    return canvas;
}

Canvas buttonBarBackground() {
    Canvas canvas(kBarWidth, 60, kWhite);
    canvas.fillRect(0, 0, kBarWidth, 60, vertical(kWhite, rgb(229, 235, 246), 0, 60));
    softDiscs(canvas, 600, 30, 0.35, 0.6);
    return canvas;
}

Canvas keyVisual() {
    Canvas canvas(kBarWidth, 269, kWhite);
    canvas.fillRect(0, 0, kBarWidth, 269, vertical(kWhite, kPale, 0, 269));
    softDiscs(canvas, 520, 120, 1, 1);
    accentArc(canvas, 520, 120, 158, 3);
    wordmark(canvas, 44, 150, 4.2, kNavy);
    drawText(canvas, "Dashport", 48, 196, textStyle(2.2, 1.6, 1.5, kTitleGrey));
    return canvas;
}

// The connect bar repeats this strip sideways: a light panel, the base line the bar draws, and a
// soft shadow under it.
Canvas connectBarStrip() {
    Canvas canvas(kTileSize, kConnectBarHeight, kWhite);
    canvas.fillRect(0, 0, kTileSize, kConnectPanelBottom,
                    [](double, double y) { return connectBarColour(y); });
    canvas.fillRect(0, kConnectPanelBottom, kTileSize, kConnectPanelBottom + 1, kBlack);
    canvas.shade(
        [](double, double y) { return 0.28 * shadowFalloff((y - kConnectPanelBottom - 1) * 2); },
        kShadow, {0, kConnectPanelBottom + 1, kTileSize, kConnectBarHeight});
    return canvas;
}

// Connect bar buttons: a pill with a sign and the caption, which bar buttons cannot draw.
enum class BarState { Disabled, Normal, Hover, Pressed };

struct BarButton {
    const char* caption;
    Rgba light, dark;
    bool joined;  // the sign: chain links hooked together, or apart
    bool sign = true;  // the connect bar's buttons carry the chain links, the others only text
};

constexpr int kBarButtonWidth = 136;
constexpr int kBarButtonHeight = 32;

// Two chain links: hooked into each other, or pulled apart with a break between them.
void linkSign(Canvas& canvas, double cx, double cy, bool joined, Rgba ink) {
    const double spread = joined ? 4.2 : 7.5;
    for (double side : {-1.0, 1.0}) {
        const double x = cx + side * spread;
        const Sdf link = sdf::roundBox(x - 6.5, cy - 3.6, x + 6.5, cy + 3.6, 3.6);
        canvas.draw(sdf::rotate(sdf::outline(link, 1.9), cx, cy, 35), solid(ink));
    }
    if (joined) return;
    canvas.draw(sdf::capsule(cx - 1.6, cy - 7.5, cx - 0.6, cy - 5.2, 0.7), solid(ink));
    canvas.draw(sdf::capsule(cx + 1.6, cy + 7.5, cx + 0.6, cy + 5.2, 0.7), solid(ink));
}

Canvas barButton(const BarButton& button, BarState state) {
    Canvas canvas(kBarButtonWidth, kBarButtonHeight, kWhite);
    canvas.fillRect(0, 0, kBarButtonWidth, kBarButtonHeight,
                    [](double, double y) { return connectBarColour(y + kConnectButtonTop); });
    const double shift = state == BarState::Pressed ? 1 : 0;
    const Sdf pill =
        sdf::roundBox(2, 2 + shift, kBarButtonWidth - 2, kBarButtonHeight - 3 + shift, 13.5);
    if (state == BarState::Normal || state == BarState::Hover) {
        canvas.draw(sdf::offset(pill, 0, 1.5), solid(withAlpha(kShadow, 0.25)));
    }
    Rgba top = button.light, bottom = button.dark, ink = kWhite;
    if (state == BarState::Disabled) {
        top = kDisabledFill;
        bottom = rgb(222, 226, 233);
        ink = kDisabledInk;
    } else if (state == BarState::Hover) {
        top = mix(button.light, kWhite, 0.22);
        bottom = mix(button.dark, button.light, 0.35);
        canvas.draw(sdf::outline(pill, 3.5), solid(withAlpha(button.light, 0.35)));
    } else if (state == BarState::Pressed) {
        top = button.dark;
        bottom = mix(button.dark, kBlack, 0.2);
    }
    canvas.draw(pill, vertical(top, bottom, 2, kBarButtonHeight - 3));
    const Rgba rim = state == BarState::Disabled ? kDisabled : mix(bottom, kBlack, 0.25);
    canvas.draw(sdf::outline(sdf::roundBox(2.5, 2.5 + shift, kBarButtonWidth - 2.5,
                                           kBarButtonHeight - 3.5 + shift, 13),
                             1),
                solid(rim));
    const double middle = 15.5 + shift;
    if (button.sign) linkSign(canvas, 29, middle, button.joined, ink);
    const TextStyle style = textStyle(1.05, 1.75, 1.3, ink);
    const double textLeft =
        button.sign ? 48 + (kBarButtonWidth - 60 - textWidth(button.caption, style)) / 2
                    : (kBarButtonWidth - textWidth(button.caption, style)) / 2;
    drawText(canvas, button.caption, textLeft, middle + 5.2, style);
    return canvas;
}

}  // namespace

Rgba connectBarColour(double y) { return mix(kPale, rgb(204, 215, 237), y / kConnectPanelBottom); }

std::vector<Picture> barPictures() {
    std::vector<Picture> set;
    set.push_back({"HEADER", "header.bmp", false, {applicationHeader()}});
    set.push_back({"BG_BUTTONBAR", "bg_buttonbar.bmp", false, {buttonBarBackground()}});
    set.push_back({"KEYVISUAL", "keyvisual.bmp", false, {keyVisual()}});
    set.push_back({"BG_CONNECTBAR", "bg_connectbar.bmp", false, {connectBarStrip()}});
    // Image base names as the connect bar's texts give them, then the default skin's buttons
    // of the button bar and its partner button.
    const std::pair<const char*, BarButton> buttons[] = {
        {"CONNECT", {"Verbinden", kAccentLight, kAccentDark, true}},
        {"DISCONNECT", {"Trennen", kNavyLight, kNavy, false}},
        {"PROGRAMME", {"Programme", kNavyLight, kNavy, false, false}},
        {"SERVICE", {"Service", kNavyLight, kNavy, false, false}},
        {"PARTNER", {"Angebote", kAccentLight, kAccentDark, false, false}},
    };
    const std::pair<char, BarState> states[] = {{'I', BarState::Disabled},
                                                {'A', BarState::Normal},
                                                {'O', BarState::Hover},
                                                {'C', BarState::Pressed}};
    for (const auto& [base, button] : buttons) {
        for (const auto& [letter, state] : states) {
            std::string name = std::string(base) + "_" + letter;
            std::string file = name + ".bmp";
            for (char& c : file) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            set.push_back({name, file, false, {barButton(button, state)}});
        }
    }
    return set;
}

}  // namespace pictures
