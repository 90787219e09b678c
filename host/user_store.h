#pragma once
// The kernel's users and their values, kept in HKEY_CURRENT_USER of the kernel's root:
//   Software\Orvanto\Orvanto_Software_5\Tamsuite\Kernel          "Users" = "A|B", "CurrentUser"
//   ...\Kernel\Users\<name>                                        the user's values
//   ...\Kernel\Users\<name>\<section>                              values of a section
// Texts are string values, numbers DWORD values. A user key names a user by its position in
// the list, counted from 1.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/com/variant.h"

class UserStore {
public:
    std::vector<std::string> Users() const;
    // The list as stored ("A|B"), which the settings store hands out as it is; without one,
    // the default user. Users() skips empty pieces and falls back to the default user, so an
    // odd list still leaves a user to hold the values.
    std::string UserListText() const;
    void SetUserListText(const std::string& text);
    std::string CurrentUser() const;
    bool SelectUser(const std::string& name);
    uint32_t CurrentUserKey() const;

    // name may be "Section/Name". False when the user or the value does not exist.
    bool Read(uint32_t userKey, const std::string& name, platform::Variant& value) const;
    bool Write(uint32_t userKey, const std::string& name, const VARIANT& value);
    bool Delete(uint32_t userKey, const std::string& name);

private:
    std::optional<std::string> userPath(uint32_t userKey) const;
};

std::vector<std::string> SplitList(const std::string& text, char separator = '|');
