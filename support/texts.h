#pragma once
// Texts of the component by number, from the string table of a resource library.

#include <cstdint>
#include <string>

#include "platform/system/library.h"

// The library that texts come from when none is given. Until the component sets its resource
// library this is the host executable, which holds no texts.
void SetTextModule(const platform::Library* module);
const platform::Library* TextModule();

// Loads string `id`; false when its block or the string is missing (the output is then empty).
bool LoadText(std::string& text, uint32_t id, const platform::Library* module = nullptr);
// Loads string `id` and formats it printf-style with the arguments; when the text is missing
// the output stays as it was.
void FormatText(std::string& text, uint32_t id, ...);
