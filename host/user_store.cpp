/*
 * Maps the kernel's users and their values onto registry keys in the current user's hive. The user
 * list is one "|"-separated string that Users() parses. CurrentUser picks the stored name only if
 * it is in that list, and a user key is a 1-based index into the same list, so reordering the
 * stored list changes which user a key names. Read, Write and Delete turn a key into the user's
 * path through userPath, then split "Section/Name" into a sub-key and a value name.
 */
#include "host/user_store.h"

#include "platform/registry/registry.h"

namespace reg = platform::registry;

namespace {

constexpr const char* kKernelKey = "Software\\Orvanto\\Orvanto_Software_5\\Tamsuite\\Kernel";
constexpr const char* kDefaultUser = "Standard";

void writeKernelValue(const char* name, const std::string& text) {
    reg::Key key;
    // A key that cannot be created or a value that cannot be written is dropped silently, since
    // the setters return nothing.
    if (reg::createKey(reg::Root::CurrentUser, kKernelKey, key) == reg::Status::Ok)
        reg::setValue(key, name, reg::Value::string(text));
}

// "Section/Name" splits into a sub-key and a value name.
void splitName(const std::string& name, std::string& section, std::string& value) {
    // Only the first slash splits: "a/b/c" gives section a and value b/c, and a name without a
    // slash has no section.
    size_t slash = name.find('/');
    section = slash == std::string::npos ? "" : name.substr(0, slash);
    value = slash == std::string::npos ? name : name.substr(slash + 1);
}

}  // namespace

std::vector<std::string> SplitList(const std::string& text, char separator) {
    std::vector<std::string> parts;
    size_t start = 0;
    // Empty pieces are dropped: "A||B|" gives A and B, and "" gives an empty list, which Users()
    // then replaces with the default user.
    while (start <= text.size()) {
        size_t end = text.find(separator, start);
        if (end == std::string::npos) end = text.size();
        if (end > start) parts.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

std::vector<std::string> UserStore::Users() const {
    auto stored = reg::readString(reg::Root::CurrentUser, kKernelKey, "Users");
    auto users = stored ? SplitList(*stored) : std::vector<std::string>{};
    if (users.empty()) users.push_back(kDefaultUser);
    return users;
}

std::string UserStore::UserListText() const {
    auto stored = reg::readString(reg::Root::CurrentUser, kKernelKey, "Users");
    return stored ? *stored : std::string(kDefaultUser);
}

void UserStore::SetUserListText(const std::string& text) { writeKernelValue("Users", text); }

std::string UserStore::CurrentUser() const {
    auto users = Users();
    auto current = reg::readString(reg::Root::CurrentUser, kKernelKey, "CurrentUser");
    for (const auto& u : users)
        if (current && u == *current) return u;
    // A stored name that is not in the list, or no stored name at all, gives the first user.
    return users.front();
}

bool UserStore::SelectUser(const std::string& name) {
    for (const auto& u : Users()) {
        if (u != name) continue;
        writeKernelValue("CurrentUser", name);
        return true;
    }
    return false;
}

uint32_t UserStore::CurrentUserKey() const {
    auto users = Users();
    std::string current = CurrentUser();
    // Example: with users A|B and B current, the key is 2.
    for (size_t i = 0; i < users.size(); ++i)
        if (users[i] == current) return static_cast<uint32_t>(i + 1);
    return 1;
}

std::optional<std::string> UserStore::userPath(uint32_t userKey) const {
    auto users = Users();
    // Keys outside 1..count name no user: with A|B, key 0 and key 3 give nothing, and key 2 gives
    // ...\Users\B.
    if (userKey == 0 || userKey > users.size()) return std::nullopt;
    return std::string(kKernelKey) + "\\Users\\" + users[userKey - 1];
}

bool UserStore::Read(uint32_t userKey, const std::string& name, platform::Variant& value) const {
    auto path = userPath(userKey);
    if (!path) return false;
    std::string section, valueName;
    splitName(name, section, valueName);
    reg::Key key;
    if (reg::openKey(reg::Root::CurrentUser, section.empty() ? *path : *path + "\\" + section, key) !=
        reg::Status::Ok)
        return false;
    reg::Value stored;
    if (reg::queryValue(key, valueName, stored) != reg::Status::Ok) return false;
    // A 4-byte DWORD is assembled little-endian and read as signed, so a -1 that Write stored as
    // 0xFFFFFFFF comes back as -1.
    if (stored.type == reg::ValueType::Dword && stored.data.size() == 4) {
        uint32_t number = stored.data[0] | stored.data[1] << 8 | stored.data[2] << 16 |
                          static_cast<uint32_t>(stored.data[3]) << 24;
        value = platform::Variant(static_cast<int32_t>(number));
        return true;
    }
    // Anything else is taken as text and cut at its first NUL, so a stored terminator does not
    // become part of the value.
    std::string text(stored.data.begin(), stored.data.end());
    if (auto zero = text.find('\0'); zero != std::string::npos) text.resize(zero);
    value = platform::Variant(std::string_view(text));
    return true;
}

bool UserStore::Write(uint32_t userKey, const std::string& name, const VARIANT& value) {
    auto path = userPath(userKey);
    if (!path) return false;
    // An empty VARIANT removes the value instead of storing it.
    if (value.vt == VT_EMPTY) return Delete(userKey, name);
    std::string section, valueName;
    splitName(name, section, valueName);
    reg::Key key;
    if (reg::createKey(reg::Root::CurrentUser, section.empty() ? *path : *path + "\\" + section,
                       key) != reg::Status::Ok)
        return false;
    if (value.vt == VT_BSTR)
        return reg::setValue(key, valueName, reg::Value::string(platform::bstrToUtf8(value.bstrVal))) ==
               reg::Status::Ok;
    // Any other type is converted to a 32-bit integer; a value that cannot be converted is not
    // written and gives false.
    VARIANT number{};
    if (FAILED(platform::variantChangeType(number, value, VT_I4))) return false;
    return reg::setValue(key, valueName, reg::Value::dword(static_cast<uint32_t>(number.lVal))) ==
           reg::Status::Ok;
}

bool UserStore::Delete(uint32_t userKey, const std::string& name) {
    auto path = userPath(userKey);
    if (!path) return false;
    std::string section, valueName;
    splitName(name, section, valueName);
    // The key is opened, not created, so deleting from a section that does not exist returns false
    // without making the section.
    reg::Key key;
    if (reg::openKey(reg::Root::CurrentUser, section.empty() ? *path : *path + "\\" + section, key) !=
        reg::Status::Ok)
        return false;
    return reg::deleteValue(key, valueName) == reg::Status::Ok;
}
