#pragma once
// A kernel's root is set up on first use: the component built beside the kernel is registered
// in its HKEY_CLASSES_ROOT, the machine values the component reads get their defaults, and the
// package key file is installed.

#include <string>

// False with a reason when the component cannot be registered or the package key installed.
bool PrepareRoot(std::string& error);
// Copies the package key file `shippedKey` into the machine root (owner-only) and names it in
// the component's machine settings ("PackageKeyFile"), unless a key file is named already.
bool InstallPackageKey(const std::string& shippedKey);
