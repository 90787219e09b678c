/*
 * Implements the registry calls over hive snapshots and single-hive updates. Each read loads the
 * current snapshot of its hive through loadHive and looks the key up by path afresh, so a Key
 * carries only a root and a path, never a node. Each write passes updateHive a lambda that changes
 * a Hive and returns a Status, after first doing any checks that need no hive, such as name
 * validity. Store failures are kept per thread in t_lastError, which lastError() returns, and
 * Transaction brackets writes with beginBatch and endBatch.
 */
#include "platform/registry/registry.h"

#include <algorithm>

#include "platform/registry/hive.h"
#include "platform/registry/hive_store.h"
#include "platform/system/roots.h"

namespace platform::registry {
namespace {

// One per thread, so lastError() shows this thread's failures; it is replaced only on failure and
// is never cleared by a later success.
thread_local std::string t_lastError;

// A hive that cannot be read reads as empty; its message is kept for lastError().
std::shared_ptr<const Hive> readHive(Root root) {
    // The snapshot's hive is returned whatever the status; only a status other than Ok sets the
    // message.
    HiveSnapshot snapshot = loadHive(root);
    if (snapshot.status != Status::Ok) t_lastError = std::move(snapshot.error);
    return snapshot.hive;
}

Status update(Root root, const HiveChange& change) {
    std::string error;
    Status status = updateHive(root, change, error);
    // NotFound, HasSubKeys and the other statuses the lambdas return leave the last message as it
    // was.
    if (status == Status::Malformed || status == Status::IoError) t_lastError = std::move(error);
    return status;
}

// A name the hive file can hold on one line.
bool isStorableName(std::string_view name) {
    // The explicit length 3 keeps the zero byte in the set; a plain three-character literal
    // converted to string_view would stop at that zero and hold nothing.
    return name.find_first_of(std::string_view("\0\n\r", 3)) == std::string_view::npos;
}

bool isStorablePath(const std::vector<std::string_view>& names) {
    // Depth is checked against the same kMaxKeyDepth the parser enforces, so no key is created
    // that the hive file could not read back.
    return names.size() <= kMaxKeyDepth && std::all_of(names.begin(), names.end(), isStorableName);
}

// The path with each name in the case the key was created with.
std::string storedPath(const Hive& hive, const std::vector<std::string_view>& names) {
    std::string path;
    const KeyNode* key = &hive.root();
    // Every name is found because openKey checks hive->find(names) on the same snapshot first;
    // software\shared gives Software\Shared when the keys were created that way.
    for (std::string_view name : names) {
        key = key->findSubKey(name);
        if (!path.empty()) path += '\\';
        path += key->name();
    }
    return path;
}

std::string joinPath(const std::string& parent, std::string_view sub) {
    // A parent opened at the root has the path "", giving "\Sub"; the empty first component is
    // ignored when the path is split.
    return parent + '\\' + std::string(sub);
}

const KeyNode* findKey(const Hive& hive, std::string_view path) {
    return hive.find(splitKeyPath(path));
}

const Value* findTypedValue(const Hive& hive, std::string_view path, std::string_view name,
                            ValueType type) {
    const KeyNode* key = findKey(hive, path);
    const Value* value = key ? key->findValue(name) : nullptr;
    // A value of another type reads as missing, which is what readString and readDword rely on.
    return value && value->type == type ? value : nullptr;
}

Status removeKey(Root root, std::string_view path, bool withSubKeys) {
    // An empty path, or one made only of '\', names the root itself, which cannot be deleted.
    if (splitKeyPath(path).empty()) return Status::InvalidName;
    // The lambda owns a copy of path and splits it again, so the views in names point into storage
    // the lambda holds. The key is reached through its parent because removal goes through the
    // parent's removeSubKey.
    return update(root, [path = std::string(path), withSubKeys](Hive& hive) {
        std::vector<std::string_view> names = splitKeyPath(path);
        std::string_view last = names.back();
        names.pop_back();
        KeyNode* parent = hive.find(names);
        const KeyNode* key = parent ? parent->findSubKey(last) : nullptr;
        if (!key) return Status::NotFound;
        if (!withSubKeys && !key->subKeys().empty()) return Status::HasSubKeys;
        parent->removeSubKey(last);
        return Status::Ok;
    });
}

}  // namespace

// The terminating zero is always added, so "" gives one byte and "ab" three; the type parameter
// lets ExpandString use the same layout.
Value Value::string(std::string_view text, ValueType type) {
    Value value;
    value.type = type;
    value.data.assign(text.begin(), text.end());
    value.data.push_back(0);
    return value;
}

Value Value::dword(uint32_t number) {
    Value value;
    value.type = ValueType::Dword;
    // Least significant byte first, so 10 becomes 0a 00 00 00.
    for (int shift = 0; shift < 32; shift += 8) {
        value.data.push_back(static_cast<uint8_t>(number >> shift));
    }
    return value;
}

Value Value::binary(std::vector<uint8_t> bytes) {
    Value value;
    value.type = ValueType::Binary;
    value.data = std::move(bytes);
    return value;
}

Status openKey(Root root, std::string_view path, Key& out) {
    // Reset first, so a failed open leaves out closed rather than still naming an older key.
    out = Key();
    std::shared_ptr<const Hive> hive = readHive(root);
    std::vector<std::string_view> names = splitKeyPath(path);
    if (!hive->find(names)) return Status::NotFound;
    out.root_ = root;
    // The Key keeps the path in stored case, so later lookups use the names as they were created.
    out.path_ = storedPath(*hive, names);
    out.open_ = true;
    return Status::Ok;
}

Status createKey(Root root, std::string_view path, Key& out) {
    std::vector<std::string_view> names = splitKeyPath(path);
    // Names are checked before any hive is read, so an unstorable path touches no file.
    if (!isStorablePath(names)) {
        out = Key();
        return Status::InvalidName;
    }
    // An existing key is opened without a write; only a missing key goes through update.
    if (openKey(root, path, out) == Status::Ok) return Status::Ok;
    Status status = update(root, [path = std::string(path)](Hive& hive) {
        hive.obtain(splitKeyPath(path));
        return Status::Ok;
    });
    if (status != Status::Ok) return status;
    // Opened again by path: another writer may already have taken the key away.
    return openKey(root, path, out);
}

Status openKey(const Key& parent, std::string_view subPath, Key& out) {
    // A closed parent has no path to build on.
    if (!parent.isOpen()) return Status::InvalidName;
    return openKey(parent.root(), joinPath(parent.path(), subPath), out);
}

Status createKey(const Key& parent, std::string_view subPath, Key& out) {
    if (!parent.isOpen()) return Status::InvalidName;
    return createKey(parent.root(), joinPath(parent.path(), subPath), out);
}

Status queryValue(const Key& key, std::string_view name, Value& out) {
    if (!key.isOpen()) return Status::InvalidName;
    std::shared_ptr<const Hive> hive = readHive(key.root());
    const KeyNode* node = findKey(*hive, key.path());
    const Value* value = node ? node->findValue(name) : nullptr;
    if (!value) return Status::NotFound;
    out = *value;
    return Status::Ok;
}

Status setValue(const Key& key, std::string_view name, const Value& value) {
    // The value name is held to the same rule as key names, so a name the hive file could not hold
    // is never written.
    if (!key.isOpen() || !isStorableName(name)) return Status::InvalidName;
    return update(key.root(), [path = key.path(), name = std::string(name), value](Hive& hive) {
        KeyNode* node = hive.find(splitKeyPath(path));
        if (!node) return Status::NotFound;
        node->setValue(name, value);
        return Status::Ok;
    });
}

Status deleteValue(const Key& key, std::string_view name) {
    if (!key.isOpen()) return Status::InvalidName;
    return update(key.root(), [path = key.path(), name = std::string(name)](Hive& hive) {
        KeyNode* node = hive.find(splitKeyPath(path));
        // A key that has gone and an absent value both give NotFound.
        return node && node->removeValue(name) ? Status::Ok : Status::NotFound;
    });
}

Status deleteKey(Root root, std::string_view path) { return removeKey(root, path, false); }

Status deleteTree(Root root, std::string_view path) { return removeKey(root, path, true); }

Status subKeyNames(const Key& key, std::vector<std::string>& out) {
    // Cleared first, so a failed call leaves no stale names.
    out.clear();
    if (!key.isOpen()) return Status::InvalidName;
    std::shared_ptr<const Hive> hive = readHive(key.root());
    const KeyNode* node = findKey(*hive, key.path());
    if (!node) return Status::NotFound;
    for (const KeyNode& sub : node->subKeys()) out.push_back(sub.name());
    return Status::Ok;
}

Status valueNames(const Key& key, std::vector<std::string>& out) {
    out.clear();
    if (!key.isOpen()) return Status::InvalidName;
    std::shared_ptr<const Hive> hive = readHive(key.root());
    const KeyNode* node = findKey(*hive, key.path());
    if (!node) return Status::NotFound;
    for (const NamedValue& value : node->values()) out.push_back(value.name);
    return Status::Ok;
}

std::optional<std::string> readString(Root root, std::string_view path, std::string_view name) {
    std::shared_ptr<const Hive> hive = readHive(root);
    const Value* value = findTypedValue(*hive, path, name, ValueType::String);
    if (!value) return std::nullopt;
    // The text ends at the first zero byte, so the terminating zero is not returned; data with no
    // zero is returned whole.
    auto end = std::find(value->data.begin(), value->data.end(), 0);
    return std::string(value->data.begin(), end);
}

std::optional<uint32_t> readDword(Root root, std::string_view path, std::string_view name) {
    std::shared_ptr<const Hive> hive = readHive(root);
    const Value* value = findTypedValue(*hive, path, name, ValueType::Dword);
    // Only exactly 4 bytes form a DWORD; any other length reads as missing.
    if (!value || value->data.size() != 4) return std::nullopt;
    const std::vector<uint8_t>& d = value->data;
    return d[0] | d[1] << 8 | d[2] << 16 | static_cast<uint32_t>(d[3]) << 24;
}

std::filesystem::path hiveFile(Root root) {
    // LocalMachine leaves the switch, so it and any value outside the three enumerators get the
    // HKLM file.
    switch (root) {
        case Root::ClassesRoot:
            return machineRoot() / "registry" / "HKCR.reg";
        case Root::CurrentUser:
            return userRoot() / "registry" / "HKCU.reg";
        case Root::LocalMachine:
            break;
    }
    return machineRoot() / "registry" / "HKLM.reg";
}

std::string_view rootName(Root root) {
    // As in hiveFile, LocalMachine and any other value fall through to the HKLM name.
    switch (root) {
        case Root::ClassesRoot:
            return "HKEY_CLASSES_ROOT";
        case Root::CurrentUser:
            return "HKEY_CURRENT_USER";
        case Root::LocalMachine:
            break;
    }
    return "HKEY_LOCAL_MACHINE";
}

const std::string& lastError() { return t_lastError; }

// Opens a batch in the store; what this thread writes until commit or rollback belongs to it.
Transaction::Transaction() { beginBatch(); }

Transaction::~Transaction() {
    // An uncommitted transaction is rolled back when it is destroyed.
    if (open_) rollback();
}

Status Transaction::commit() {
    // A second commit, or a commit after rollback, does nothing and returns Ok.
    if (!open_) return Status::Ok;
    // Cleared before endBatch, so the destructor does not roll back again after a failed commit.
    open_ = false;
    std::string error;
    Status status = endBatch(true, error);
    // A failure without a message leaves lastError() as it was.
    if (status != Status::Ok && !error.empty()) t_lastError = std::move(error);
    return status;
}

void Transaction::rollback() {
    if (!open_) return;
    open_ = false;
    std::string unused;
    // Any error from discarding the batch is dropped, since rollback has no way to report it.
    endBatch(false, unused);
}

}  // namespace platform::registry
