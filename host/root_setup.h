#pragma once
// A kernel's root is set up on first use: the component built beside the kernel is registered
// in its HKEY_CLASSES_ROOT, and the machine values the component reads get their defaults.

#include <string>

// False with a reason when the component cannot be registered.
bool PrepareRoot(std::string& error);
