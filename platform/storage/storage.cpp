/*
 * Reads compound files (structured storage) read-only. openFile opens and locks the file, and
 * CompoundFile::load checks the 512-byte header, then builds the sector allocation table through
 * the DIFAT, the mini table, the directory tree and the root's mini-stream chain. Storage and
 * Stream objects share that CompoundFile through shared_ptr, so the descriptor stays open while
 * any of them lives. Each one registers its directory entry in openEntries on construction and
 * removes it on destruction, and find refuses an entry already open. Streams under 4096 bytes are
 * read in 64-byte mini sectors inside the mini stream, larger ones in regular sectors; sector n
 * lies at (n + 1) * sectorSize.
 */
#include "platform/storage/storage.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <set>

namespace platform::storage {
namespace {

// The eight bytes every compound file starts with; a mismatch makes load return
// STG_E_FILEALREADYEXISTS.
constexpr uint8_t kSignature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
constexpr size_t kHeaderSize = 512;
// Sector numbers above this are markers, so a file with more sectors is refused.
constexpr uint32_t kMaxRegularSector = 0xFFFFFFFA;
constexpr uint32_t kEndOfChain = 0xFFFFFFFE;
// Marks an absent left, right or child link in a directory entry.
constexpr uint32_t kNoStream = 0xFFFFFFFF;
constexpr size_t kEntrySize = 128;
constexpr uint32_t kMiniSectorSize = 64;
// The header must hold exactly this cutoff, and openStream uses it to choose mini or regular
// sectors.
constexpr uint32_t kMiniStreamCutoff = 4096;
// 109 four-byte locations from offset 0x4C fill the header up to byte 512: 76 + 436.
constexpr int kHeaderDifatEntries = 109;
// Storages nest no deeper than a path can: a deeper tree is taken for a broken one, so that
// walking it cannot exhaust the stack.
constexpr int kMaxDepth = 1024;

enum EntryType : uint8_t { kUnused = 0, kStorage = 1, kStream = 2, kRoot = 5 };

// All numbers in the file are little-endian.
uint16_t u16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
uint32_t u32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint64_t u64(const uint8_t* p) { return u32(p) | uint64_t(u32(p + 4)) << 32; }

// `left` and `right` link siblings in their storage's tree, and `child` is the root of a storage's
// own children. `start` is the first sector or mini sector, and `size` is the stream length.
struct Entry {
    std::u16string name;
    uint8_t type = kUnused;
    uint32_t left = kNoStream, right = kNoStream, child = kNoStream;
    uint32_t start = 0;
    uint64_t size = 0;
    std::vector<uint32_t> children;  // storages: in enumeration order
};

}  // namespace

// The open file: its allocation tables and directory, read and checked once.
class CompoundFile {
public:
    // openFile sets fd_ before any check can fail, so every early failure also closes the
    // descriptor here.
    ~CompoundFile() {
        if (fd_ >= 0) ::close(fd_);
    }

    HRESULT load(int fd);
    HRESULT chain(uint32_t start, bool mini, std::vector<uint32_t>& out) const;
    HRESULT readAt(uint64_t offset, uint8_t* buffer, size_t count) const;
    // Where unit `unit` of a chain lies in the file.
    bool unitOffset(uint32_t unit, bool mini, uint64_t& offset) const;

    // Indexed by directory position; the links in the entries refer to these indices.
    std::vector<Entry> entries;
    // The entries that currently have a live Storage or Stream.
    std::set<uint32_t> openEntries;
    uint32_t sectorSize = 512;

private:
    HRESULT loadFat(const uint8_t* header);
    HRESULT loadDirectory(uint32_t firstSector);
    HRESULT buildTree(uint32_t storage, int depth, std::vector<bool>& seen);

    friend HRESULT openFile(const std::string&, uint32_t, std::shared_ptr<CompoundFile>&);
    int fd_ = -1;
    int majorVersion_ = 3;
    uint64_t sectorCount_ = 0;
    std::vector<uint32_t> fat_;
    std::vector<uint32_t> miniFat_;
    std::vector<uint32_t> miniStreamSectors_;
};

// Repeats pread after short reads and EINTR; end of file (0 bytes) or any other error gives
// STG_E_READFAULT.
HRESULT CompoundFile::readAt(uint64_t offset, uint8_t* buffer, size_t count) const {
    while (count > 0) {
        ssize_t got = ::pread(fd_, buffer, count, off_t(offset));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return STG_E_READFAULT;
        buffer += got;
        offset += uint64_t(got);
        count -= size_t(got);
    }
    return S_OK;
}

// Follows the FAT or mini FAT from `start`. A `start` of kEndOfChain gives an empty chain, and any
// marker or number past the table is refused. With 4 table entries, a loop 0→1→0 collects 0, 1, 0,
// 1 and fails on the fifth step.
HRESULT CompoundFile::chain(uint32_t start, bool mini, std::vector<uint32_t>& out) const {
    const std::vector<uint32_t>& table = mini ? miniFat_ : fat_;
    out.clear();
    for (uint32_t sector = start; sector != kEndOfChain; sector = table[sector]) {
        // A chain longer than the table has a loop.
        if (sector >= table.size() || out.size() >= table.size()) return STG_E_DOCFILECORRUPT;
        out.push_back(sector);
    }
    return S_OK;
}

// The offset is written even when false comes back. For mini units with 512-byte sectors, unit 9
// is byte 576 of the mini stream: mini-stream sector 1, 64 bytes in, so the offset is
// (miniStreamSectors_[1] + 1) * 512 + 64.
bool CompoundFile::unitOffset(uint32_t unit, bool mini, uint64_t& offset) const {
    if (!mini) {
        offset = (uint64_t(unit) + 1) * sectorSize;
        return unit < sectorCount_;
    }
    uint64_t inMiniStream = uint64_t(unit) * kMiniSectorSize;
    uint64_t index = inMiniStream / sectorSize;
    if (index >= miniStreamSectors_.size()) return false;
    offset = (uint64_t(miniStreamSectors_[index]) + 1) * sectorSize + inMiniStream % sectorSize;
    return true;
}

// The header gives the FAT sector count at 0x2C, the first DIFAT sector at 0x44 and the DIFAT
// sector count at 0x48. Counts above the file's sector count are refused before anything is
// allocated from them.
HRESULT CompoundFile::loadFat(const uint8_t* header) {
    uint32_t fatSectors = u32(header + 0x2C);
    uint32_t difatSector = u32(header + 0x44);
    uint32_t difatCount = u32(header + 0x48);
    if (fatSectors > sectorCount_ || difatCount > sectorCount_) return STG_E_DOCFILECORRUPT;
    std::vector<uint32_t> fatLocations;
    for (int i = 0; i < kHeaderDifatEntries && fatLocations.size() < fatSectors; ++i)
        fatLocations.push_back(u32(header + 0x4C + 4 * i));
    std::vector<uint8_t> sector(sectorSize);
    // The last slot of a DIFAT sector links to the next one, so a 512-byte sector holds 127
    // locations.
    uint32_t perDifat = sectorSize / 4 - 1;
    for (uint32_t n = 0; n < difatCount && fatLocations.size() < fatSectors; ++n) {
        if (difatSector >= sectorCount_) return STG_E_DOCFILECORRUPT;
        if (HRESULT hr =
                readAt((uint64_t(difatSector) + 1) * sectorSize, sector.data(), sectorSize);
            FAILED(hr))
            return hr;
        for (uint32_t i = 0; i < perDifat && fatLocations.size() < fatSectors; ++i)
            fatLocations.push_back(u32(sector.data() + 4 * i));
        difatSector = u32(sector.data() + 4 * perDifat);
    }
    if (fatLocations.size() < fatSectors) return STG_E_DOCFILECORRUPT;
    fat_.reserve(size_t(fatSectors) * (sectorSize / 4));
    for (uint32_t location : fatLocations) {
        if (location >= sectorCount_) return STG_E_DOCFILECORRUPT;
        if (HRESULT hr = readAt((uint64_t(location) + 1) * sectorSize, sector.data(), sectorSize);
            FAILED(hr))
            return hr;
        for (uint32_t i = 0; i < sectorSize / 4; ++i) fat_.push_back(u32(sector.data() + 4 * i));
    }
    // Entries past the file's end describe nothing.
    if (fat_.size() > sectorCount_) fat_.resize(sectorCount_);
    return S_OK;
}

// Reads the directory chain, sectorSize / 128 entries per sector (4 or 32). Unused entries are
// kept as well, so each entry's index stays equal to its directory position, which the sibling
// links use.
HRESULT CompoundFile::loadDirectory(uint32_t firstSector) {
    std::vector<uint32_t> sectors;
    if (HRESULT hr = chain(firstSector, false, sectors); FAILED(hr)) return hr;
    std::vector<uint8_t> sector(sectorSize);
    for (uint32_t location : sectors) {
        if (HRESULT hr = readAt((uint64_t(location) + 1) * sectorSize, sector.data(), sectorSize);
            FAILED(hr))
            return hr;
        for (size_t at = 0; at + kEntrySize <= sectorSize; at += kEntrySize) {
            const uint8_t* raw = sector.data() + at;
            Entry entry;
            entry.type = raw[66];
            uint16_t nameBytes = u16(raw + 64);
            if (entry.type != kUnused) {
                // The length is in bytes and counts the terminating zero, so at most 31 characters
                // fit in the 64 bytes; nameBytes / 2 - 1 units are read.
                if (nameBytes < 2 || nameBytes > 64 || nameBytes % 2 != 0)
                    return STG_E_DOCFILECORRUPT;
                for (int i = 0; i < nameBytes / 2 - 1; ++i)
                    entry.name += char16_t(u16(raw + 2 * i));
            }
            entry.left = u32(raw + 68);
            entry.right = u32(raw + 72);
            entry.child = u32(raw + 76);
            entry.start = u32(raw + 116);
            // Version 3 files keep only the low half of the size.
            entry.size = majorVersion_ == 3 ? u32(raw + 120) : u64(raw + 120);
            entries.push_back(std::move(entry));
        }
    }
    if (entries.empty() || entries[0].type != kRoot) return STG_E_DOCFILECORRUPT;
    std::vector<bool> seen(entries.size(), false);
    // Marking the root seen means it can never appear as anyone's child.
    seen[0] = true;
    return buildTree(0, 0, seen);
}

// Lists each storage's children by an in-order walk of its tree; every entry may be reached
// once only.
HRESULT CompoundFile::buildTree(uint32_t storage, int depth, std::vector<bool>& seen) {
    if (depth > kMaxDepth) return STG_E_DOCFILECORRUPT;
    std::vector<uint32_t> pending;
    std::vector<uint32_t> ordered;
    uint32_t node = entries[storage].child;
    while (node != kNoStream || !pending.empty()) {
        if (node != kNoStream) {
            if (node >= entries.size() || seen[node]) return STG_E_DOCFILECORRUPT;
            const Entry& entry = entries[node];
            if (entry.type != kStorage && entry.type != kStream) return STG_E_DOCFILECORRUPT;
            seen[node] = true;
            pending.push_back(node);
            node = entry.left;
            continue;
        }
        node = pending.back();
        pending.pop_back();
        ordered.push_back(node);
        node = entries[node].right;
    }
    // Children are ordered before descending, so the whole tree is checked before any storage is
    // opened.
    for (uint32_t child : ordered)
        if (entries[child].type == kStorage)
            if (HRESULT hr = buildTree(child, depth + 1, seen); FAILED(hr)) return hr;
    entries[storage].children = std::move(ordered);
    return S_OK;
}

HRESULT CompoundFile::load(int fd) {
    fd_ = fd;
    struct stat info;
    if (::fstat(fd_, &info) != 0) return STG_E_READFAULT;
    uint8_t header[kHeaderSize];
    // A file shorter than the header or with a wrong signature is not a compound file at all; this
    // is reported as STG_E_FILEALREADYEXISTS.
    if (info.st_size < off_t(kHeaderSize) || FAILED(readAt(0, header, kHeaderSize)) ||
        std::memcmp(header, kSignature, sizeof kSignature) != 0)
        return STG_E_FILEALREADYEXISTS;
    majorVersion_ = u16(header + 0x1A);
    uint16_t sectorShift = u16(header + 0x1E);
    // 0xFFFE is the byte-order mark. Version 3 needs 512-byte sectors (shift 9) and version 4
    // needs 4096-byte ones (shift 12).
    if (u16(header + 0x1C) != 0xFFFE ||
        !((majorVersion_ == 3 && sectorShift == 9) || (majorVersion_ == 4 && sectorShift == 12)))
        return STG_E_FILEALREADYEXISTS;
    // A mini sector shift of 6 gives the 64-byte mini sectors that kMiniSectorSize assumes.
    if (u16(header + 0x20) != 6 || u32(header + 0x38) != kMiniStreamCutoff)
        return STG_E_DOCFILECORRUPT;
    sectorSize = 1u << sectorShift;
    // Counts the sectors after the header, a partial last one included: 1600 bytes in 512-byte
    // sectors gives 4 - 1 = 3.
    sectorCount_ = (uint64_t(info.st_size) + sectorSize - 1) / sectorSize - 1;
    if (sectorCount_ > kMaxRegularSector) return STG_E_DOCFILECORRUPT;
    if (HRESULT hr = loadFat(header); FAILED(hr)) return hr;

    // The mini allocation table, then the directory, whose root holds the mini stream.
    std::vector<uint32_t> miniFatSectors;
    uint32_t firstMiniFat = u32(header + 0x3C);
    // A file with no mini table leaves miniFat_ empty, so any mini chain fails in chain.
    if (firstMiniFat != kEndOfChain) {
        if (HRESULT hr = chain(firstMiniFat, false, miniFatSectors); FAILED(hr)) return hr;
        std::vector<uint8_t> sector(sectorSize);
        for (uint32_t location : miniFatSectors) {
            if (HRESULT hr =
                    readAt((uint64_t(location) + 1) * sectorSize, sector.data(), sectorSize);
                FAILED(hr))
                return hr;
            for (uint32_t i = 0; i < sectorSize / 4; ++i)
                miniFat_.push_back(u32(sector.data() + 4 * i));
        }
    }
    if (HRESULT hr = loadDirectory(u32(header + 0x30)); FAILED(hr)) return hr;
    const Entry& root = entries[0];
    // The root's start and size describe the mini stream, which is itself a chain of regular
    // sectors.
    if (root.size > 0)
        if (HRESULT hr = chain(root.start, false, miniStreamSectors_); FAILED(hr)) return hr;
    return S_OK;
}

HRESULT openFile(const std::string& path, uint32_t mode, std::shared_ptr<CompoundFile>& out) {
    // The file is only ever opened for reading, whatever `mode` asks for.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // Only a missing file or path component counts as not found; every other open error is
        // reported as access denied.
        if (errno == ENOENT || errno == ENOTDIR) return STG_E_FILENOTFOUND;
        return STG_E_ACCESSDENIED;
    }
    auto file = std::make_shared<CompoundFile>();
    file->fd_ = fd;
    struct stat info;
    // Directories and devices are refused.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) return STG_E_ACCESSDENIED;
    // Exclusive access is a lock that every opener through this layer respects.
    if ((mode & STGM_SHARE_EXCLUSIVE) && ::flock(fd, LOCK_EX | LOCK_NB) != 0)
        return STG_E_SHAREVIOLATION;
    // Modes without exclusive sharing take a shared lock, so they conflict only with an exclusive
    // opener.
    if (!(mode & STGM_SHARE_EXCLUSIVE) && ::flock(fd, LOCK_SH | LOCK_NB) != 0)
        return STG_E_SHAREVIOLATION;
    if (HRESULT hr = file->load(fd); FAILED(hr)) return hr;
    out = std::move(file);
    return S_OK;
}

// Registering the entry here makes find refuse it until this Stream is destroyed.
Stream::Stream(std::shared_ptr<CompoundFile> file, uint32_t entry, uint64_t size, bool mini,
               std::vector<uint32_t> chain)
    : file_(std::move(file)), entry_(entry), size_(size), mini_(mini), chain_(std::move(chain)) {
    file_->openEntries.insert(entry_);
}

Stream::~Stream() { file_->openEntries.erase(entry_); }

// Reads from position_ and advances it, clamping to the bytes left, so a read at the end returns
// S_OK with `done` 0. With 512-byte sectors, position 100, chain [5, 6, 9] and 1000 wanted: the
// first pread covers 412 bytes from 3172 plus sector 6 at 3584, 924 bytes in all; sector 9 at 5120
// is not adjacent, so a second pass reads the last 76.
HRESULT Stream::read(void* buffer, uint32_t count, uint32_t& done) {
    done = 0;
    uint8_t* out = static_cast<uint8_t*>(buffer);
    uint64_t unitSize = mini_ ? kMiniSectorSize : file_->sectorSize;
    uint64_t wanted = std::min<uint64_t>(count, size_ - position_);
    while (wanted > 0) {
        uint64_t index = position_ / unitSize;
        uint64_t within = position_ % unitSize;
        uint64_t offset = 0;
        // A chain shorter than the size, or a unit past the file or the mini stream, fails
        // mid-read. `done` and position_ then keep what was read before the failure.
        if (index >= chain_.size() || !file_->unitOffset(chain_[index], mini_, offset))
            return STG_E_DOCFILECORRUPT;
        offset += within;
        // Neighbouring units that lie next to each other in the file are read at once.
        uint64_t run = unitSize - within;
        for (uint64_t next = index + 1; run < wanted && next < chain_.size(); ++next) {
            uint64_t nextOffset = 0;
            if (!file_->unitOffset(chain_[next], mini_, nextOffset) || nextOffset != offset + run)
                break;
            run += unitSize;
        }
        uint64_t part = std::min(run, wanted);
        if (HRESULT hr = file_->readAt(offset, out, size_t(part)); FAILED(hr)) return hr;
        out += part;
        position_ += part;
        done += uint32_t(part);
        wanted -= part;
    }
    return S_OK;
}

// The root storage is directory entry 0.
HRESULT Storage::open(const std::string& path, uint32_t mode, std::unique_ptr<Storage>& out) {
    std::shared_ptr<CompoundFile> file;
    if (HRESULT hr = openFile(path, mode, file); FAILED(hr)) return hr;
    out.reset(new Storage(std::move(file), 0));
    return S_OK;
}

Storage::Storage(std::shared_ptr<CompoundFile> file, uint32_t entry)
    : file_(std::move(file)), entry_(entry) {
    file_->openEntries.insert(entry_);
}

Storage::~Storage() { file_->openEntries.erase(entry_); }

// Children come in the in-order sequence buildTree stored.
std::vector<ElementInfo> Storage::elements() const {
    std::vector<ElementInfo> result;
    for (uint32_t child : file_->entries[entry_].children) {
        const Entry& entry = file_->entries[child];
        result.push_back({entry.name, entry.type == kStorage, entry.size});
    }
    return result;
}

// Names compare unit by unit, so case matters, and the kind must match as well. With duplicate
// names the first in order wins. `found` is set even when the entry is already open and
// STG_E_ACCESSDENIED is returned.
HRESULT Storage::find(std::u16string_view name, bool wantStorage, uint32_t& found) const {
    for (uint32_t child : file_->entries[entry_].children) {
        const Entry& entry = file_->entries[child];
        if (entry.name == name && (entry.type == kStorage) == wantStorage) {
            found = child;
            return file_->openEntries.count(child) ? STG_E_ACCESSDENIED : S_OK;
        }
    }
    return STG_E_FILENOTFOUND;
}

// The mode argument is ignored. A size-0 stream has no chain, and the coverage check passes with 0
// units.
HRESULT Storage::openStream(std::u16string_view name, uint32_t, std::unique_ptr<Stream>& out) {
    uint32_t index = 0;
    if (HRESULT hr = find(name, false, index); FAILED(hr)) return hr;
    const Entry& entry = file_->entries[index];
    bool mini = entry.size < kMiniStreamCutoff;
    std::vector<uint32_t> units;
    if (entry.size > 0)
        if (HRESULT hr = file_->chain(entry.start, mini, units); FAILED(hr)) return hr;
    uint64_t unitSize = mini ? kMiniSectorSize : file_->sectorSize;
    // The chain must cover the size: 5000 bytes in 512-byte sectors needs (5000 + 511) / 512 = 10
    // units.
    if (units.size() < (entry.size + unitSize - 1) / unitSize) return STG_E_DOCFILECORRUPT;
    out.reset(new Stream(file_, index, entry.size, mini, std::move(units)));
    return S_OK;
}

// A storage that is already open is refused by find with STG_E_ACCESSDENIED.
HRESULT Storage::openStorage(std::u16string_view name, uint32_t, std::unique_ptr<Storage>& out) {
    uint32_t index = 0;
    if (HRESULT hr = find(name, true, index); FAILED(hr)) return hr;
    out.reset(new Storage(file_, index));
    return S_OK;
}

}  // namespace platform::storage
