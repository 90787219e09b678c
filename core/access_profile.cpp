/*
 * Puts an access profile into effect through the profile object, and only after that object
 * accepts it stores the name and marks it in the menu. The reselect path reads the stored value
 * back, turns it into text and goes through the same selection. Each call ends with a single
 * status bar refresh.
 */
#include "core/access_profile.h"

#include "core/menu_builder.h"
#include "core/status_bar.h"
#include "core/user_values.h"
#include "platform/com/variant.h"
#include "platform/strings/bstr.h"

namespace {

constexpr const char* kAccessProfileValue = "AccessProfile";

}  // namespace

void SelectAccessProfile(HostObjects& host, MenuBuilder& menus, StatusBar& status,
                         const std::string& name) {
    if (host.accessProfile) {
        platform::Bstr profile(name);
        // When the selection fails, the stored value and the menu mark stay as they were.
        if (SUCCEEDED(host.accessProfile->SelectProfile(profile.get()))) {
            platform::Variant stored(name);
            WriteUserValue(host.settings.get(), host.userKey, kAccessProfileValue, stored.get());
            menus.MarkSelectedProfile(name);
        }
    }
    status.Refresh();
}

void ReselectStoredAccessProfile(HostObjects& host, MenuBuilder& menus, StatusBar& status) {
    platform::Variant stored;
    platform::Variant text;
    if (SUCCEEDED(ReadUserValue(host.settings.get(), host.userKey, kAccessProfileValue, stored)) &&
        SUCCEEDED(platform::variantChangeType(text.get(), stored.get(), VT_BSTR))) {
        SelectAccessProfile(host, menus, status, text.text());
        // SelectAccessProfile has already refreshed the status bar, so returning here avoids a
        // second refresh.
        return;
    }
    status.Refresh();
}
