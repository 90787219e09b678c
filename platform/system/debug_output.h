#pragma once
// The debugger-output sink. Lines go to standard error when DASHPORT_DEBUG_OUTPUT=1; tests
// capture them.

#include <functional>
#include <string_view>

namespace platform {

void debugOutput(std::string_view text);
// Receives every text given to debugOutput from now on (nullptr ends the capture).
void setDebugOutputCapture(std::function<void(std::string_view)> capture);

}  // namespace platform
