// Compound files written through libgsf and read back by our reader.

#include "platform/storage/storage.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "platform/storage/storage_writer.h"
#include "platform/strings/text.h"
#include "platform/system/tests/temp_folder.h"

namespace platform::storage {
namespace {

// Bytes vary with the seed, and the i/251 term makes the data drift instead of repeating every 256
// bytes. With seed 1, byte 0 is 13 and byte 251 is (1757 + 13 + 1) & 0xFF = 235.
std::string pattern(size_t size, int seed) {
    std::string data(size, '\0');
    for (size_t i = 0; i < size; ++i) data[i] = char((i * 7 + seed * 13 + i / 251) & 0xFF);
    return data;
}

void addStream(StorageWriter& parent, const std::string& name, const std::string& data) {
    std::unique_ptr<StreamWriter> stream;
    ASSERT_EQ(parent.createStream(name, stream), S_OK);
    ASSERT_EQ(stream->write(data.data(), data.size()), S_OK);
    ASSERT_EQ(stream->close(), S_OK);
}

std::string readAll(Storage& storage, std::u16string_view name) {
    std::unique_ptr<Stream> stream;
    // A failed open returns a marker text, so the comparison in the test shows a readable value.
    if (FAILED(storage.openStream(name, STGM_SHARE_EXCLUSIVE, stream))) return "<no stream>";
    std::string data(stream->size(), '\0');
    // Odd-sized reads cross sector and mini-sector borders.
    size_t at = 0;
    while (at < data.size()) {
        uint32_t done = 0;
        // A read that returns nothing before the end stops the loop here instead of spinning
        // forever.
        if (FAILED(stream->read(data.data() + at, 777, done)) || done == 0) return "<read error>";
        at += done;
    }
    return data;
}

// Version 3 files (512-byte sectors) and version 4 files (4096-byte sectors).
class StorageTest : public ::testing::TestWithParam<unsigned> {
protected:
    void SetUp() override {
        std::unique_ptr<StorageWriter> root;
        // GetParam() is the sector size, 512 or 4096, so every test runs once for each file
        // version.
        ASSERT_EQ(StorageWriter::create(path, root, GetParam()), S_OK);
        for (const auto& [name, data] : streams) addStream(*root, name, data);
        std::unique_ptr<StorageWriter> folder;
        ASSERT_EQ(root->createStorage("folder", folder), S_OK);
        addStream(*folder, "inner.txt", "inside");
        // The folder is committed before the root, as children must be closed first.
        ASSERT_EQ(folder->commit(), S_OK);
        ASSERT_EQ(root->commit(), S_OK);
    }

    platform::testing::TempFolder temp;
    std::string path = temp / "package.tsc";
    // The sizes sit on both sides of 4096 bytes and span many sectors (70000), and the list
    // includes an empty stream. "Oberfläche" checks a non-ASCII element name.
    std::vector<std::pair<std::string, std::string>> streams = {
        {"b", pattern(10, 1)},          {"a", pattern(4095, 2)}, {"cc", pattern(4096, 3)},
        {"B2", pattern(70000, 4)},      {"empty", ""},           {"x", pattern(64, 5)},
        {"Oberfläche", pattern(129, 6)}};
};

TEST_P(StorageTest, StreamsReadBackByteForByte) {
    std::unique_ptr<Storage> root;
    ASSERT_EQ(Storage::open(path, STGM_SHARE_EXCLUSIVE, root), S_OK);
    // Names go through toUtf16 so the reader is asked for the name as it was stored.
    for (const auto& [name, data] : streams) EXPECT_EQ(readAll(*root, toUtf16(name)), data) << name;
    std::unique_ptr<Storage> folder;
    ASSERT_EQ(root->openStorage(u"folder", STGM_SHARE_EXCLUSIVE, folder), S_OK);
    EXPECT_EQ(readAll(*folder, u"inner.txt"), "inside");
}

TEST_P(StorageTest, ElementsComeInTheTreesOrder) {
    std::unique_ptr<Storage> root;
    ASSERT_EQ(Storage::open(path, STGM_SHARE_EXCLUSIVE, root), S_OK);
    std::vector<std::string> names;
    // Example: the one-letter names come as a, b, x by upper-case comparison, then B2 before cc,
    // then empty (5), folder (6) and Oberfläche (10 units).
    for (const ElementInfo& element : root->elements()) {
        // Storages get a trailing slash so each element's kind is checked along with the order.
        names.push_back(toUtf8(element.name) + (element.isStorage ? "/" : ""));
        if (element.name == u"B2") {
            EXPECT_EQ(element.size, 70000u);
        }
    }
    // Shorter names first, then by upper-case comparison: the directory's own order.
    EXPECT_EQ(names, (std::vector<std::string>{"a", "b", "x", "B2", "cc", "empty", "folder/",
                                               "Oberfläche"}));
}

TEST_P(StorageTest, ExclusiveAccessKeepsOthersOut) {
    std::unique_ptr<Storage> first, second;
    ASSERT_EQ(Storage::open(path, STGM_SHARE_EXCLUSIVE, first), S_OK);
    EXPECT_EQ(Storage::open(path, STGM_SHARE_EXCLUSIVE, second), STG_E_SHAREVIOLATION);
    // Even a plain read open is refused while the first opener holds the file exclusively.
    EXPECT_EQ(Storage::open(path, STGM_READ, second), STG_E_SHAREVIOLATION);
    std::unique_ptr<Stream> stream, again;
    ASSERT_EQ(first->openStream(u"a", STGM_SHARE_EXCLUSIVE, stream), S_OK);
    // The element itself is held as well: the same stream cannot be opened twice until the first
    // handle is released.
    EXPECT_EQ(first->openStream(u"a", STGM_SHARE_EXCLUSIVE, again), STG_E_ACCESSDENIED);
    stream.reset();
    EXPECT_EQ(first->openStream(u"a", STGM_SHARE_EXCLUSIVE, again), S_OK);
    first.reset();
    // A stream keeps a shared pointer to the compound file, so the file stays held after first is
    // reset until again goes too.
    again.reset();
    EXPECT_EQ(Storage::open(path, STGM_SHARE_EXCLUSIVE, second), S_OK);
}

TEST_P(StorageTest, MissingElementsAndKindsAreNotFound) {
    std::unique_ptr<Storage> root, storage;
    std::unique_ptr<Stream> stream;
    ASSERT_EQ(Storage::open(path, STGM_SHARE_EXCLUSIVE, root), S_OK);
    EXPECT_EQ(root->openStream(u"nothing", STGM_SHARE_EXCLUSIVE, stream), STG_E_FILENOTFOUND);
    // folder exists but is a storage, and a exists but is a stream; asking for the other kind
    // reports not found.
    EXPECT_EQ(root->openStream(u"folder", STGM_SHARE_EXCLUSIVE, stream), STG_E_FILENOTFOUND);
    EXPECT_EQ(root->openStorage(u"a", STGM_SHARE_EXCLUSIVE, storage), STG_E_FILENOTFOUND);
}

std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void writeBytes(const std::string& path, const std::string& data) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << data;
}

TEST_P(StorageTest, BrokenFilesAreRefused) {
    std::string good = fileBytes(path);
    std::string broken = temp / "broken";
    std::unique_ptr<Storage> root;
    EXPECT_EQ(Storage::open(temp / "none", STGM_SHARE_EXCLUSIVE, root), STG_E_FILENOTFOUND);
    writeBytes(broken, "just some text, not a compound file at all");
    // Text that is not a compound file gives this code rather than the corrupt-file one.
    EXPECT_EQ(Storage::open(broken, STGM_SHARE_EXCLUSIVE, root), STG_E_FILEALREADYEXISTS);
    writeBytes(broken, good.substr(0, 512));
    // A file cut after its first 512 bytes only has to fail; the exact code is not pinned down.
    EXPECT_NE(Storage::open(broken, STGM_SHARE_EXCLUSIVE, root), S_OK);

    // The root's child made to point at the root itself: a cycle.
    size_t directory = (size_t(uint8_t(good[0x30])) | size_t(uint8_t(good[0x31])) << 8) + 1;
    // The directory index takes the header's two bytes at 0x30 and adds one, because sector n
    // starts at byte (n + 1) * sector size, with the header taking the first slot.
    std::string cycle = good;
    // Entry 0 is the root, and zeroing the four bytes at offset 76 of its entry sets its child to
    // entry 0, the root itself.
    for (int i = 0; i < 4; ++i) cycle[directory * GetParam() + 76 + i] = 0;
    writeBytes(broken, cycle);
    EXPECT_EQ(Storage::open(broken, STGM_SHARE_EXCLUSIVE, root), STG_E_DOCFILECORRUPT);
}

INSTANTIATE_TEST_SUITE_P(SectorSizes, StorageTest, ::testing::Values(512u, 4096u),
                         [](const ::testing::TestParamInfo<uint32_t>& info) {
                             // This names the cases Sectors512 and Sectors4096.
                             return "Sectors" + std::to_string(info.param);
                         });

}  // namespace
}  // namespace platform::storage
