#pragma once
// Compound files (structured storage), read by a reader of our own: elements are listed in
// the order the file's directory tree gives them (an in-order walk of each storage's tree, as
// the storage enumerates them), and exclusive access holds against every other opener of the
// file through this layer. The whole directory is checked when the file is opened: a file
// whose tree has a cycle, a shared entry or a broken chain is refused, so later walks end.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/com/hresult.h"

namespace platform::storage {

// Access modes.
constexpr uint32_t STGM_READ = 0x0;
constexpr uint32_t STGM_SHARE_EXCLUSIVE = 0x10;

constexpr HRESULT STG_E_FILENOTFOUND = hresult(0x80030002);
constexpr HRESULT STG_E_ACCESSDENIED = hresult(0x80030005);
constexpr HRESULT STG_E_READFAULT = hresult(0x8003001E);
constexpr HRESULT STG_E_SHAREVIOLATION = hresult(0x80030020);
constexpr HRESULT STG_E_FILEALREADYEXISTS = hresult(0x80030050);  // exists, not a storage
constexpr HRESULT STG_E_INVALIDPARAMETER = hresult(0x80030057);
constexpr HRESULT STG_E_INVALIDNAME = hresult(0x800300FC);
constexpr HRESULT STG_E_DOCFILECORRUPT = hresult(0x80030109);

struct ElementInfo {
    std::u16string name;  // as stored, every character up to the name's length
    bool isStorage = false;
    uint64_t size = 0;  // streams
};

class CompoundFile;

class Stream {
public:
    ~Stream();
    Stream(const Stream&) = delete;
    Stream& operator=(const Stream&) = delete;

    uint64_t size() const { return size_; }
    // Reads up to `count` bytes from the current position; fewer only at the end.
    HRESULT read(void* buffer, uint32_t count, uint32_t& done);

private:
    friend class Storage;
    Stream(std::shared_ptr<CompoundFile> file, uint32_t entry, uint64_t size, bool mini,
           std::vector<uint32_t> chain);

    std::shared_ptr<CompoundFile> file_;
    uint32_t entry_;
    uint64_t size_;
    bool mini_;
    std::vector<uint32_t> chain_;
    uint64_t position_ = 0;
};

class Storage {
public:
    // Opens a compound file's root storage. STGM_SHARE_EXCLUSIVE fails with
    // STG_E_SHAREVIOLATION while another opener holds the file, and keeps others out.
    // STG_E_FILENOTFOUND, STG_E_ACCESSDENIED, STG_E_FILEALREADYEXISTS (not a compound file),
    // STG_E_DOCFILECORRUPT.
    static HRESULT open(const std::string& path, uint32_t mode, std::unique_ptr<Storage>& out);
    ~Storage();
    Storage(const Storage&) = delete;
    Storage& operator=(const Storage&) = delete;

    // In enumeration order.
    std::vector<ElementInfo> elements() const;
    // STG_E_FILENOTFOUND when there is no such element of that kind; an element that is open
    // already gives STG_E_ACCESSDENIED, as exclusive access does.
    HRESULT openStream(std::u16string_view name, uint32_t mode, std::unique_ptr<Stream>& out);
    HRESULT openStorage(std::u16string_view name, uint32_t mode, std::unique_ptr<Storage>& out);

private:
    Storage(std::shared_ptr<CompoundFile> file, uint32_t entry);
    HRESULT find(std::u16string_view name, bool wantStorage, uint32_t& entry) const;

    std::shared_ptr<CompoundFile> file_;
    uint32_t entry_;
};

}  // namespace platform::storage
