#pragma once
// Builds a package from a folder tree: folders become storages, files streams. With a public
// key every stream is RC4-encrypted under a new session key, stored wrapped in the root
// stream "session"; without one the streams are plain.

#include <string>

#include "platform/crypto/rsa_key.h"

// False with a message when the folder holds something a package cannot carry (a name
// longer than 31 characters, a link or device, a root file named "session") or a file
// cannot be read or the package written; a failed package file is removed.
bool BuildPackage(const std::string& folder, const std::string& package,
                  const platform::crypto::RsaKey* publicKey, std::string& error);
