#pragma once
// The toolkit's fonts: default character set, TrueType output, no italics, underline or
// strike-out; heights are character heights in pixels.

#include <string_view>

#include "platform/gdi/font.h"
#include "platform/gdi/objects.h"

namespace skin {

constexpr const char* kArial = "Arial";
constexpr const char* kTimes = "Times New Roman";

platform::gdi::UniqueFont MakeFont(std::string_view face, int height, int weight = FW_NORMAL);

}  // namespace skin
