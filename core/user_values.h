#pragma once
// Values of the current user ("WinPosDashport", "AutoHangup", ...), read and written through the
// per-user interface that the kernel's settings store answers.

#include <cstdint>
#include <string>
#include <string_view>

#include "idl/kernel.h"
#include "platform/com/variant.h"

// E_POINTER without a settings store; otherwise the store's result.
HRESULT ReadUserValue(IKernelSettings* settings, uint32_t userKey, std::string_view name,
                      platform::Variant& value);
HRESULT WriteUserValue(IKernelSettings* settings, uint32_t userKey, std::string_view name,
                       const VARIANT& value);
// A value of a section of the current user's settings ("eMail" / "Id", "Messenger" / "Exec").
HRESULT ReadSectionValue(IKernelSettings* settings, uint32_t userKey, std::string_view section,
                         std::string_view name, platform::Variant& value);
// The value as text; empty when it cannot be read or is no text.
std::string ReadSectionText(IKernelSettings* settings, uint32_t userKey,
                            std::string_view section, std::string_view name);
