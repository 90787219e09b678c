#pragma once
// Values of the current user ("WinPosDashport", "AutoHangup", ...), read and written through the
// per-user interface that the kernel's settings store answers.

#include <cstdint>
#include <string_view>

#include "idl/kernel.h"
#include "platform/com/variant.h"

// E_POINTER without a settings store; otherwise the store's result.
HRESULT ReadUserValue(IKernelSettings* settings, uint32_t userKey, std::string_view name,
                      platform::Variant& value);
HRESULT WriteUserValue(IKernelSettings* settings, uint32_t userKey, std::string_view name,
                       const VARIANT& value);
