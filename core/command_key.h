#pragma once

#include <string>
#include <string_view>

// The form in which command keys and menu texts are compared: " ", "-", "." and "&" dropped,
// cut at the first "^" or tab, lower-case.
std::string NormalizeCommandKey(std::string_view text);
