#pragma once
// Encrypted files: the 16-byte file tag, then what CryptoProvider::EncryptStream writes with
// a session key wrapped by this machine's "VEXA" key-exchange key. Only the machine that wrote
// such a file can read it.

#include <cstdint>
#include <fstream>
#include <string>

#include "support/crypto_provider.h"

// {9CA426A0-874E-11D5-8AB2-0050BF127F63} in its binary form.
inline constexpr uint8_t kEncryptedFileTag[16] = {0xa0, 0x26, 0xa4, 0x9c, 0x4e, 0x87, 0xd5, 0x11,
                                                  0x8a, 0xb2, 0x00, 0x50, 0xbf, 0x12, 0x7f, 0x63};

// A binary output file, created or truncated, that starts with the tag once it is open.
class EncryptedFileWriter : public std::ofstream {
public:
    explicit EncryptedFileWriter(const std::string& path);
    CryptoProvider& Provider() { return provider_; }

private:
    CryptoProvider provider_;
};

class EncryptedFileReader : public std::ifstream {
public:
    explicit EncryptedFileReader(const std::string& path);
    CryptoProvider& Provider() { return provider_; }
    // Reads 16 bytes: true when they are the tag.
    bool CheckTag();

private:
    CryptoProvider provider_;
};
