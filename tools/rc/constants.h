#pragma once
// The constants that resource scripts take from the Windows headers: window, dialog and control
// styles, dialog command ids, virtual keys, languages. Scripts name them without including
// anything; an #include of windows.h, winres.h or afxres.h is accepted and skipped.

#include <cstdint>
#include <optional>
#include <string_view>

namespace rc {

std::optional<int64_t> builtinConstant(std::string_view name);

// Styles that the Windows headers define and scripts rely on.
constexpr uint32_t kWsChild = 0x40000000;
constexpr uint32_t kWsVisible = 0x10000000;
constexpr uint32_t kWsCaption = 0x00C00000;
constexpr uint32_t kWsPopup = 0x80000000;
constexpr uint32_t kWsBorder = 0x00800000;
constexpr uint32_t kWsSysMenu = 0x00080000;
constexpr uint32_t kWsGroup = 0x00020000;
constexpr uint32_t kWsTabStop = 0x00010000;
constexpr uint32_t kDsSetFont = 0x00000040;

}  // namespace rc
