#pragma once
// Key containers kept as files: one file per container in the key store of the machine root
// or of the user root. Each holds the container's key-exchange key as a PRIVATEKEYBLOB, or
// nothing until one is made.
//
// The store is its owner's alone: folders 0700, files 0600, written atomically. A container
// file or store folder that another user owns or that others may write is refused
// (NTE_KEYSET_ENTRY_BAD): its key could have been planted.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/com/hresult.h"

namespace platform::crypto {

class KeyStore {
public:
    explicit KeyStore(bool machine) : machine_(machine) {}

    std::filesystem::path folder() const;

    // S_OK, NTE_BAD_KEYSET when missing, NTE_KEYSET_ENTRY_BAD when refused.
    HRESULT open(const std::string& container) const;
    // NTE_EXISTS when the container is there already.
    HRESULT create(const std::string& container) const;
    // NTE_BAD_KEYSET when missing.
    HRESULT remove(const std::string& container) const;

    // NTE_NO_KEY when the container holds no key yet.
    HRESULT readExchangeKey(const std::string& container, std::vector<uint8_t>& blob,
                            bool& exportable) const;
    HRESULT writeExchangeKey(const std::string& container, const std::vector<uint8_t>& blob,
                             bool exportable) const;

private:
    std::filesystem::path fileOf(const std::string& container) const;
    HRESULT read(const std::string& container, std::vector<uint8_t>& content) const;

    bool machine_;
};

// True when `path` is a regular file or folder owned by this user that no one else may write.
bool ownedPrivately(const std::filesystem::path& path);

}  // namespace platform::crypto
