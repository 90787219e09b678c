#pragma once
// Writing compound files, through libgsf. Elements are added as storages (folders) and
// streams (files); the file is complete once the root is committed.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/com/hresult.h"

typedef struct _GsfOutput GsfOutput;

namespace platform::storage {

// The longest element name a compound file holds, in UTF-16 code units.
constexpr size_t kMaxElementName = 31;

class StreamWriter {
public:
    ~StreamWriter();
    StreamWriter(const StreamWriter&) = delete;
    StreamWriter& operator=(const StreamWriter&) = delete;

    HRESULT write(const void* data, size_t size);
    HRESULT close();

private:
    friend class StorageWriter;
    explicit StreamWriter(GsfOutput* output) : output_(output) {}
    GsfOutput* output_;
};

class StorageWriter {
public:
    // Creates or replaces the file at `path`; sectors of 512 bytes (version 3) or 4096
    // (version 4).
    static HRESULT create(const std::string& path, std::unique_ptr<StorageWriter>& out,
                          unsigned sectorSize = 512);
    ~StorageWriter();
    StorageWriter(const StorageWriter&) = delete;
    StorageWriter& operator=(const StorageWriter&) = delete;

    // Names are UTF-8, at most kMaxElementName UTF-16 units (STG_E_INVALIDNAME).
    HRESULT createStorage(std::string_view name, std::unique_ptr<StorageWriter>& out);
    HRESULT createStream(std::string_view name, std::unique_ptr<StreamWriter>& out);
    // Closes this storage; for the root, finishes the file. Children must be closed first.
    HRESULT commit();

private:
    StorageWriter(GsfOutput* output, GsfOutput* sink) : output_(output), sink_(sink) {}
    HRESULT newChild(std::string_view name, bool isStorage, GsfOutput*& out);

    GsfOutput* output_;
    GsfOutput* sink_;  // the root's file; null below the root
};

}  // namespace platform::storage
