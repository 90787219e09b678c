#pragma once
// The registry: the hives HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER and HKEY_CLASSES_ROOT kept as
// text files in the ".reg" export format. Machine hives live under the machine root, the user
// hive under the user root (platform/system/roots.h).
//
// Key paths use "\" between names; names of keys and values compare case-insensitively and keep
// the case they were created with. The value name "" is the key's default value.
//
// Every read sees a consistent snapshot of its hive file. Every write takes a lock on the hive,
// re-reads it, changes it and replaces the file atomically (temporary file, fsync, rename), so a
// crash mid-write never loses the hive and two processes never lose each other's changes.
// A malformed hive file is reported with its file name and line number; it reads as empty and
// is never overwritten. A Transaction gathers a run of writes into one replacement of each hive.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::registry {

enum class Root { ClassesRoot, CurrentUser, LocalMachine };

// Registry value types, with the numbers of the export format's hex(n) notation.
enum class ValueType : uint32_t {
    None = 0,
    String = 1,
    ExpandString = 2,
    Binary = 3,
    Dword = 4,
    MultiString = 7,
};

enum class Status {
    Ok,
    NotFound,     // key or value does not exist
    Malformed,    // the hive file cannot be read; see lastError()
    IoError,      // the hive file cannot be written
    InvalidName,  // an empty key name or a path that leaves its root
    HasSubKeys,   // deleteKey on a key with sub-keys
};

// Data as the 8-bit interface returns it: strings are UTF-8 with their terminating zero byte,
// a DWORD is 4 bytes little-endian, multi-strings are zero-separated with a final double zero.
struct Value {
    ValueType type = ValueType::None;
    std::vector<uint8_t> data;

    static Value string(std::string_view text, ValueType type = ValueType::String);
    static Value dword(uint32_t number);
    static Value binary(std::vector<uint8_t> bytes);

    friend bool operator==(const Value&, const Value&) = default;
};

// An open key: its root and its path. Opening checks that the key exists; later calls find it
// again by path, so a key deleted in between reads as missing.
class Key {
public:
    Key() = default;
    bool isOpen() const { return open_; }
    Root root() const { return root_; }
    const std::string& path() const { return path_; }

private:
    friend Status openKey(Root, std::string_view, Key&);
    friend Status createKey(Root, std::string_view, Key&);
    Root root_ = Root::LocalMachine;
    std::string path_;
    bool open_ = false;
};

// Path "" opens the root itself. Empty path components (a trailing or doubled "\") are ignored.
Status openKey(Root root, std::string_view path, Key& out);
Status createKey(Root root, std::string_view path, Key& out);  // creates missing levels
Status openKey(const Key& parent, std::string_view subPath, Key& out);
Status createKey(const Key& parent, std::string_view subPath, Key& out);

Status queryValue(const Key& key, std::string_view name, Value& out);
Status setValue(const Key& key, std::string_view name, const Value& value);
Status deleteValue(const Key& key, std::string_view name);
// Deletes a key without sub-keys (HasSubKeys otherwise).
Status deleteKey(Root root, std::string_view path);
// Deletes a key and everything below it; a missing key is NotFound.
Status deleteTree(Root root, std::string_view path);

// Names in the order they were created.
Status subKeyNames(const Key& key, std::vector<std::string>& out);
Status valueNames(const Key& key, std::vector<std::string>& out);

// Convenience reads: nullopt when the key or value is missing or has another type.
std::optional<std::string> readString(Root root, std::string_view path, std::string_view name);
std::optional<uint32_t> readDword(Root root, std::string_view path, std::string_view name);

// The hive's file, and the export-format root name ("HKEY_LOCAL_MACHINE").
std::filesystem::path hiveFile(Root root);
std::string_view rootName(Root root);

// The message of the last Malformed or IoError status on this thread, e.g.
// "/root/machine/registry/HKLM.reg:12: value line without a key".
const std::string& lastError();

// Gathers this thread's writes, from its making to commit(), into one update of each hive they
// touch: for a run of writes that belong together (registering a server, setting up a root).
// Until the commit no file changes and no other thread or process sees the writes; reads on
// this thread do. The commit replaces each touched hive file once, atomically, so every hive on
// disk holds either its state before the transaction or its state after it. A transaction
// rolled back or destroyed uncommitted leaves the hives as they were; so does a failed commit.
// A transaction made while another is open on the thread is part of it: its commit keeps its
// writes for the outer commit, its rollback takes back only its own writes. Transactions end
// in the reverse order of their making, on the thread that made them.
class Transaction {
public:
    Transaction();
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    // Ok, or the status that stopped it (IoError and Malformed with lastError()); a write that
    // no longer applies to a hive another writer changed meanwhile fails the commit too.
    Status commit();
    void rollback();

private:
    bool open_ = true;
};

}  // namespace platform::registry
