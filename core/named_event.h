#pragma once
// Named events that other processes of the suite create: the component only asks whether one
// exists.

#include <string_view>

// Whether an event of that name exists now (it can be opened).
bool NamedEventExists(std::string_view name);
