#pragma once
// The skin's colours. The first group is the toolkit's own palette, which the pictures must
// meet exactly where the toolkit draws next to them; the second group is the pictures' own.

#include "resources/pictures/canvas.h"

namespace pictures::palette {

constexpr Rgba kWhite = rgb(255, 255, 255);
constexpr Rgba kBlack = rgb(0, 0, 0);
constexpr Rgba kHeaderGrey = rgb(247, 247, 247);  // dialog header background
constexpr Rgba kTitleGrey = rgb(158, 158, 158);   // dialog header title
constexpr Rgba kAccent = rgb(226, 0, 116);        // accent line under headers
constexpr Rgba kDisabled = rgb(195, 195, 195);
constexpr Rgba kButtonArea = rgb(199, 210, 233);  // button area and tab page
constexpr Rgba kNavy = rgb(0, 49, 99);            // tab base line
constexpr Rgba kHighlight = rgb(102, 153, 204);   // selected menu entries
constexpr Rgba kTransparentKey = rgb(192, 192, 192);

constexpr Rgba kNavyLight = rgb(38, 92, 152);
constexpr Rgba kNavyDark = rgb(0, 34, 72);
constexpr Rgba kAccentLight = rgb(240, 64, 152);
constexpr Rgba kAccentDark = rgb(186, 0, 94);
constexpr Rgba kPale = rgb(236, 241, 250);  // lightest blue tint
constexpr Rgba kShadow = rgb(40, 45, 60);
constexpr Rgba kDisabledFill = rgb(238, 240, 244);
constexpr Rgba kDisabledInk = rgb(165, 168, 176);
constexpr Rgba kStatusBar = rgb(240, 240, 240);  // what the connection icon is drawn against

}  // namespace pictures::palette
