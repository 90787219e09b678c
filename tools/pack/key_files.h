#pragma once
// Package key files: a PRIVATEKEYBLOB file for the holder of the package key, a PUBLICKEYBLOB
// file for those who make packages.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/crypto/rsa_key.h"

// A new 512-bit RSA key-exchange pair; the private file is its owner's alone (0600).
bool WriteKeyPair(const std::string& privatePath, const std::string& publicPath,
                  std::string& error);
// Reads a key file that must hold a blob of `blobType` (PUBLICKEYBLOB or PRIVATEKEYBLOB).
// The error names what is wrong: missing, truncated, not a key blob, the other kind of key.
bool LoadKeyBlobFile(const std::string& path, uint8_t blobType, std::vector<uint8_t>& blob,
                     std::unique_ptr<platform::crypto::RsaKey>& key, std::string& error);
