/*
 * Runs the public registry API against real hive files in the per-test root from RegistryRootTest.
 * Keys are opened or created from a root and a backslash path, and values are set and queried
 * through an open Key. Results are checked through the API and, where the format matters, in the
 * file text. The tests cover case-insensitive names that keep their first spelling, empty path
 * parts, refused names, creation order, deletion rules, and keys deleted while open.
 */
#include "platform/registry/registry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/registry/tests/registry_root.h"

namespace platform::registry {
namespace {

using Names = std::vector<std::string>;
constexpr Root kLM = Root::LocalMachine;

// Fixture alias that gives these tests the per-test root and the file helpers.
class Registry : public RegistryRootTest {};

// The two machine roots share machine/registry, while the user root uses user/registry, and each
// file names its own root in its key headers.
TEST_F(Registry, HivesLiveUnderTheirRoots) {
    EXPECT_EQ(hiveFile(Root::LocalMachine), root_ / "machine" / "registry" / "HKLM.reg");
    EXPECT_EQ(hiveFile(Root::ClassesRoot), root_ / "machine" / "registry" / "HKCR.reg");
    EXPECT_EQ(hiveFile(Root::CurrentUser), root_ / "user" / "registry" / "HKCU.reg");
    EXPECT_EQ(rootName(Root::LocalMachine), "HKEY_LOCAL_MACHINE");
    EXPECT_EQ(rootName(Root::ClassesRoot), "HKEY_CLASSES_ROOT");
    EXPECT_EQ(rootName(Root::CurrentUser), "HKEY_CURRENT_USER");

    // The same Key is reused; each createKey reopens it on the next root.
    Key key;
    for (Root root : {Root::ClassesRoot, Root::CurrentUser, Root::LocalMachine}) {
        ASSERT_EQ(createKey(root, "Software", key), Status::Ok);
        ASSERT_EQ(setValue(key, "Hive", Value::string(rootName(root))), Status::Ok);
    }
    for (Root root : {Root::ClassesRoot, Root::CurrentUser, Root::LocalMachine}) {
        EXPECT_EQ(readString(root, "Software", "Hive"), std::string(rootName(root)));
        EXPECT_NE(readFile(hiveFile(root)).find("[" + std::string(rootName(root)) + "\\Software]"),
                  std::string::npos);
    }
}

// The file holds the header and then each key in path order. Software, created along the way,
// appears as an empty block before its child.
TEST_F(Registry, WritesTheExportFormat) {
    Key key;
    ASSERT_EQ(createKey(kLM, "Software\\Orvanto", key), Status::Ok);
    ASSERT_EQ(setValue(key, "", Value::string("default")), Status::Ok);
    ASSERT_EQ(setValue(key, "InstDir", Value::string("C:\\Orvanto")), Status::Ok);
    ASSERT_EQ(setValue(key, "tracelevel", Value::dword(13)), Status::Ok);
    EXPECT_EQ(readFile(hiveFile(kLM)),
              "Windows Registry Editor Version 5.00\n\n"
              "; hex(2) and hex(7) data hold UTF-8 text, not the UTF-16LE of Windows exports.\n\n"
              "[HKEY_LOCAL_MACHINE\\Software]\n\n"
              "[HKEY_LOCAL_MACHINE\\Software\\Orvanto]\n"
              "@=\"default\"\n"
              "\"InstDir\"=\"C:\\\\Orvanto\"\n"
              "\"tracelevel\"=dword:0000000d\n\n");
}

TEST_F(Registry, ValuesOfEveryTypeReadBack) {
    Key key;
    ASSERT_EQ(createKey(kLM, "Software\\Orvanto", key), Status::Ok);
    const std::vector<std::pair<std::string, Value>> values = {
        {"", Value::string("default")},
        {"Text", Value::string("a \"quoted\" \\ text")},
        {"Number", Value::dword(0x12345678)},
        {"Bytes", Value::binary({0, 1, 0xfe, 0xff})},
        {"Expand", Value::string("%TEMP%\\x", ValueType::ExpandString)},
        {"Multi", Value::string(std::string_view("a\0b\0", 4), ValueType::MultiString)},
        {"None", Value{ValueType::None, {}}},
    };
    for (const auto& [name, value] : values) ASSERT_EQ(setValue(key, name, value), Status::Ok);
    for (const auto& [name, value] : values) {
        Value read;
        ASSERT_EQ(queryValue(key, name, read), Status::Ok) << name;
        EXPECT_EQ(read, value) << name;
    }
    // Dwords are stored little-endian: 0x12345678 becomes bytes 78 56 34 12.
    EXPECT_EQ(Value::dword(0x12345678).data, (std::vector<uint8_t>{0x78, 0x56, 0x34, 0x12}));
    // String data ends in a zero byte, so "ab" is three bytes.
    EXPECT_EQ(Value::string("ab").data, (std::vector<uint8_t>{'a', 'b', 0}));
    EXPECT_EQ(readString(kLM, "Software\\Orvanto", "Text"), "a \"quoted\" \\ text");
    EXPECT_EQ(readString(kLM, "Software\\Orvanto", ""), "default");
    EXPECT_EQ(readDword(kLM, "Software\\Orvanto", "Number"), 0x12345678u);
    // Another type is no match for the convenience reads.
    EXPECT_EQ(readString(kLM, "Software\\Orvanto", "Number"), std::nullopt);
    // Even though its bytes are text, an ExpandString is not returned by readString.
    EXPECT_EQ(readString(kLM, "Software\\Orvanto", "Expand"), std::nullopt);
    EXPECT_EQ(readDword(kLM, "Software\\Orvanto", "Text"), std::nullopt);
}

TEST_F(Registry, MissingKeysAndValuesAreNotFound) {
    Key key;
    EXPECT_EQ(openKey(kLM, "Software", key), Status::NotFound);
    EXPECT_FALSE(key.isOpen());
    EXPECT_EQ(readString(kLM, "Software", "X"), std::nullopt);
    EXPECT_EQ(readDword(kLM, "Software", "X"), std::nullopt);
    EXPECT_EQ(deleteKey(kLM, "Software"), Status::NotFound);
    EXPECT_EQ(deleteTree(kLM, "Software"), Status::NotFound);

    ASSERT_EQ(openKey(kLM, "", key), Status::Ok);  // the root always exists
    Value value;
    // It starts non-empty to show that subKeyNames replaces the output rather than appending to
    // it.
    Names names{"stale"};
    EXPECT_EQ(queryValue(key, "X", value), Status::NotFound);
    EXPECT_EQ(deleteValue(key, "X"), Status::NotFound);
    EXPECT_EQ(subKeyNames(key, names), Status::Ok);
    EXPECT_TRUE(names.empty());
    EXPECT_FALSE(std::filesystem::exists(hiveFile(kLM)));  // nothing was written

    ASSERT_EQ(createKey(kLM, "Software", key), Status::Ok);
    EXPECT_EQ(queryValue(key, "X", value), Status::NotFound);
    EXPECT_EQ(readString(kLM, "Software\\Other", "X"), std::nullopt);
    // A default-constructed Key, never opened, is refused as InvalidName rather than NotFound.
    EXPECT_EQ(queryValue(Key(), "X", value), Status::InvalidName);
}

TEST_F(Registry, NamesCompareWithoutCaseAndKeepTheirCase) {
    Key key;
    ASSERT_EQ(createKey(kLM, "Software\\Orvanto\\Oberfläche", key), Status::Ok);
    ASSERT_EQ(setValue(key, "InstDir", Value::string("one")), Status::Ok);

    Key same;
    // Case folding reaches beyond ASCII here: Ä matches ä.
    ASSERT_EQ(openKey(kLM, "SOFTWARE\\orvanto\\OBERFLÄCHE", same), Status::Ok);
    // path() reports the stored spelling, not the one passed in.
    EXPECT_EQ(same.path(), "Software\\Orvanto\\Oberfläche");
    // createKey on an existing key opens it rather than adding a second one.
    ASSERT_EQ(createKey(kLM, "software\\ORVANTO", same), Status::Ok);
    EXPECT_EQ(same.path(), "Software\\Orvanto");

    // Setting the value under another case replaces it and keeps the name InstDir.
    ASSERT_EQ(setValue(key, "INSTDIR", Value::string("two")), Status::Ok);
    Names names;
    ASSERT_EQ(valueNames(key, names), Status::Ok);
    EXPECT_EQ(names, Names{"InstDir"});
    EXPECT_EQ(readString(kLM, "software\\orvanto\\oberfläche", "instdir"), "two");
    ASSERT_EQ(subKeyNames(same, names), Status::Ok);
    EXPECT_EQ(names, Names{"Oberfläche"});
}

TEST_F(Registry, PathsIgnoreEmptyComponentsAndKeepDotNames) {
    Key key;
    // Leading, doubled and trailing backslashes are dropped.
    ASSERT_EQ(createKey(kLM, "\\Software\\\\Orvanto\\", key), Status::Ok);
    EXPECT_EQ(key.path(), "Software\\Orvanto");
    Key sub;
    // '..' and '.' are ordinary names, so this creates two new levels below the key instead of
    // moving up.
    ASSERT_EQ(createKey(key, "..\\.", sub), Status::Ok);
    EXPECT_EQ(sub.path(), "Software\\Orvanto\\..\\.");
    ASSERT_EQ(setValue(sub, "V", Value::dword(1)), Status::Ok);
    EXPECT_EQ(readDword(kLM, "Software\\Orvanto\\..\\.", "V"), 1u);
    // This shows the value did not land two levels up on Software.
    EXPECT_EQ(readDword(kLM, "Software", "V"), std::nullopt);
    ASSERT_EQ(openKey(key, "..", sub), Status::Ok);
    EXPECT_EQ(sub.path(), "Software\\Orvanto\\..");
}

// Names containing CR, LF or a zero byte are refused as InvalidName, and so is a path 513 levels
// deep.
TEST_F(Registry, NamesTheFileCannotHoldAreRefused) {
    Key key;
    EXPECT_EQ(createKey(kLM, "Soft\nware", key), Status::InvalidName);
    EXPECT_FALSE(key.isOpen());
    ASSERT_EQ(createKey(kLM, "Software", key), Status::Ok);
    EXPECT_EQ(setValue(key, "a\rb", Value::dword(1)), Status::InvalidName);
    EXPECT_EQ(setValue(key, std::string_view("a\0b", 3), Value::dword(1)), Status::InvalidName);
    EXPECT_EQ(setValue(Key(), "A", Value::dword(1)), Status::InvalidName);
    std::string deep;
    // 513 components with a trailing backslash, which drops out as an empty part.
    for (int i = 0; i < 513; ++i) deep += "k\\";
    EXPECT_EQ(createKey(kLM, deep, key), Status::InvalidName);
}

// Subkeys and values are listed in the order they were made, not sorted, so Zeta stays before
// alpha.
TEST_F(Registry, NamesListInCreationOrder) {
    Key key, sub;
    ASSERT_EQ(createKey(kLM, "Software", key), Status::Ok);
    for (const char* name : {"Zeta", "alpha", "Mid"}) {
        ASSERT_EQ(createKey(key, name, sub), Status::Ok);
        ASSERT_EQ(setValue(key, name, Value::dword(1)), Status::Ok);
    }
    Names names;
    ASSERT_EQ(subKeyNames(key, names), Status::Ok);
    EXPECT_EQ(names, (Names{"Zeta", "alpha", "Mid"}));
    ASSERT_EQ(valueNames(key, names), Status::Ok);
    EXPECT_EQ(names, (Names{"Zeta", "alpha", "Mid"}));
}

TEST_F(Registry, DeletesValuesKeysAndTrees) {
    Key key, sub;
    ASSERT_EQ(createKey(kLM, "Software\\Orvanto\\Leaf", sub), Status::Ok);
    ASSERT_EQ(setValue(sub, "V", Value::dword(1)), Status::Ok);
    // Deleting a value ignores case too.
    ASSERT_EQ(deleteValue(sub, "v"), Status::Ok);
    EXPECT_EQ(readDword(kLM, "Software\\Orvanto\\Leaf", "V"), std::nullopt);

    // deleteKey removes only a key without subkeys, and this one still holds Leaf.
    EXPECT_EQ(deleteKey(kLM, "Software\\Orvanto"), Status::HasSubKeys);
    EXPECT_EQ(deleteKey(kLM, "software\\orvanto\\leaf"), Status::Ok);
    EXPECT_EQ(openKey(kLM, "Software\\Orvanto\\Leaf", sub), Status::NotFound);
    EXPECT_EQ(openKey(kLM, "Software\\Orvanto", key), Status::Ok);

    ASSERT_EQ(createKey(kLM, "Software\\Orvanto\\A\\B", sub), Status::Ok);
    ASSERT_EQ(createKey(kLM, "Software\\Keep", key), Status::Ok);
    // deleteTree removes the key and everything below it, and leaves siblings such as Keep.
    EXPECT_EQ(deleteTree(kLM, "Software\\Orvanto"), Status::Ok);
    EXPECT_EQ(openKey(kLM, "Software\\Orvanto\\A", sub), Status::NotFound);
    Names names;
    ASSERT_EQ(openKey(kLM, "Software", key), Status::Ok);
    ASSERT_EQ(subKeyNames(key, names), Status::Ok);
    EXPECT_EQ(names, Names{"Keep"});

    // The root itself can't be deleted; "\\" reduces to the empty path and is refused the same
    // way.
    EXPECT_EQ(deleteKey(kLM, ""), Status::InvalidName);
    EXPECT_EQ(deleteTree(kLM, "\\"), Status::InvalidName);
}

// An open Key does not keep its key alive. After deleteTree, reads, writes and listings through it
// report NotFound instead of recreating the key.
TEST_F(Registry, KeyDeletedAfterOpeningReadsAsMissing) {
    Key key;
    ASSERT_EQ(createKey(kLM, "Software\\Gone", key), Status::Ok);
    ASSERT_EQ(setValue(key, "V", Value::dword(1)), Status::Ok);
    ASSERT_EQ(deleteTree(kLM, "Software\\Gone"), Status::Ok);
    Value value;
    Names names;
    EXPECT_EQ(queryValue(key, "V", value), Status::NotFound);
    EXPECT_EQ(setValue(key, "V", Value::dword(2)), Status::NotFound);
    EXPECT_EQ(valueNames(key, names), Status::NotFound);
    EXPECT_EQ(openKey(kLM, "Software\\Gone", key), Status::NotFound);
}

// A hive file written by hand, with CRLF and mixed case in the header path, is read on first use,
// and the lookup below matches that path in lower case.
TEST_F(Registry, ReadsAHandWrittenHive) {
    writeFile(hiveFile(Root::ClassesRoot),
              "Windows Registry Editor Version 5.00\r\n\r\n"
              "[HKEY_CLASSES_ROOT\\CLSID\\{ADB880A6-D8FF-11CF-9377-00AA003B7A11}\\InprocServer32]"
              "\r\n@=\"/opt/help/hhctrl.so\"\r\n");
    EXPECT_EQ(readString(Root::ClassesRoot,
                         "clsid\\{adb880a6-d8ff-11cf-9377-00aa003b7a11}\\InprocServer32", ""),
              "/opt/help/hhctrl.so");
}

}  // namespace
}  // namespace platform::registry
