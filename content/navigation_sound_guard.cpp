/*
 * Moves the current user's two navigation sounds aside and back. Start reads the default value of
 * each key's .Current sub-key. For a non-empty value it deletes .Current with its subtree and
 * writes the value under .Saved. Stop reads .Saved and writes any non-empty value back under
 * .Current, leaving .Saved in place. Both record what they read in saved_, by index into
 * kSoundKeys.
 */
#include "content/navigation_sound_guard.h"

#include "platform/registry/registry.h"

namespace registry = platform::registry;

namespace {

constexpr std::array<const char*, 2> kSoundKeys = {
    "AppEvents\\Schemes\\Apps\\Explorer\\ActivatingDocument",
    "AppEvents\\Schemes\\Apps\\Explorer\\Navigating",
};

// The default value of the sub-key; empty when it cannot be read.
std::string ReadSound(const std::string& key, const char* subKey) {
    return registry::readString(registry::Root::CurrentUser, key + "\\" + subKey, "")
        .value_or(std::string());
}

void WriteSound(const std::string& key, const char* subKey, const std::string& sound) {
    registry::Key opened;
    if (registry::createKey(registry::Root::CurrentUser, key + "\\" + subKey, opened) !=
        registry::Status::Ok)
        return;
    registry::setValue(opened, "", registry::Value::string(sound));
}

}  // namespace

void NavigationSoundGuard::Start() {
    for (size_t i = 0; i < kSoundKeys.size(); ++i) {
        const std::string key = kSoundKeys[i];
        saved_[i] = ReadSound(key, ".Current");
        // An empty or unreadable .Current leaves both sub-keys of this key as they are.
        if (saved_[i].empty()) continue;
        registry::deleteTree(registry::Root::CurrentUser, key + "\\.Current");
        WriteSound(key, ".Saved", saved_[i]);
    }
}

void NavigationSoundGuard::Stop() {
    for (size_t i = 0; i < kSoundKeys.size(); ++i) {
        const std::string key = kSoundKeys[i];
        saved_[i] = ReadSound(key, ".Saved");
        if (!saved_[i].empty()) WriteSound(key, ".Current", saved_[i]);
    }
}
