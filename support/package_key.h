#pragma once
// The package key: the private half of the RSA key-exchange pair whose public half wraps the
// session keys of content packages. It is not built into the code: the machine settings name
// a key file holding it as a PRIVATEKEYBLOB, which the root's set-up installs.

#include <cstdint>
#include <string>
#include <vector>

// The value below the component's key that names the key file.
inline constexpr const char* kPackageKeyFileValue = "PackageKeyFile";

// A key file's bytes. False when it cannot be read, is larger than any key blob, or is not
// this user's alone to write (someone else could have planted a key).
bool ReadKeyFile(const std::string& path, std::vector<uint8_t>& blob);
// The key file that the machine settings name; false when none is named or it is not usable.
bool ReadPackageKey(std::vector<uint8_t>& blob);
