#include "platform/user/system_colors.h"

#include <array>
#include <mutex>

#include "platform/gdi/brush.h"

namespace platform::user {
namespace {

constexpr std::array<COLORREF, 25> kColors = {
    RGB(212, 208, 200),  // scroll bar
    RGB(58, 110, 165),   // desktop
    RGB(10, 36, 106),    // active caption
    RGB(128, 128, 128),  // inactive caption
    RGB(212, 208, 200),  // menu
    RGB(255, 255, 255),  // window
    RGB(0, 0, 0),        // window frame
    RGB(0, 0, 0),        // menu text
    RGB(0, 0, 0),        // window text
    RGB(255, 255, 255),  // caption text
    RGB(212, 208, 200),  // active border
    RGB(212, 208, 200),  // inactive border
    RGB(128, 128, 128),  // application workspace
    RGB(10, 36, 106),    // highlight
    RGB(255, 255, 255),  // highlight text
    RGB(212, 208, 200),  // button face
    RGB(128, 128, 128),  // button shadow
    RGB(128, 128, 128),  // grey text
    RGB(0, 0, 0),        // button text
    RGB(212, 208, 200),  // inactive caption text
    RGB(255, 255, 255),  // button highlight
    RGB(64, 64, 64),     // 3D dark shadow
    RGB(212, 208, 200),  // 3D light
    RGB(0, 0, 0),        // tool-tip text
    RGB(255, 255, 225),  // tool-tip background
};

bool known(int index) { return index >= 0 && index < static_cast<int>(kColors.size()); }

}  // namespace

COLORREF sysColor(int index) { return known(index) ? kColors[index] : RGB(0, 0, 0); }

HBRUSH sysColorBrush(int index) {
    if (!known(index)) return nullptr;
    static std::mutex mutex;
    static std::array<HBRUSH, kColors.size()> brushes{};
    std::lock_guard guard(mutex);
    if (brushes[index] == nullptr) brushes[index] = gdi::createSolidBrush(kColors[index]);
    return brushes[index];
}

HBRUSH backgroundBrush(HBRUSH classBackground) {
    auto value = reinterpret_cast<uintptr_t>(classBackground);
    if (value >= 1 && value <= kColors.size()) return sysColorBrush(static_cast<int>(value) - 1);
    return classBackground;
}

}  // namespace platform::user
