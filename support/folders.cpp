/*
 * Finds the data roots of components and deletes folder trees. A root comes from the component's
 * setting, or else the common or the user's application-data folder. The UI data folder is built
 * from a root by appending the fixed folder levels.
 */
#include "support/folders.h"

#include <vector>

#include "platform/system/files.h"
#include "support/file_path.h"
#include "support/settings_key.h"

namespace {

constexpr int kCommonAppDataFolder = 35;
constexpr int kUserAppDataFolder = 26;

}  // namespace

std::string GetCommonAppDataDir(std::string_view component) {
    std::string name(component);
    std::string configured =
        SettingsKey(kBaseSuiteKey).ReadString(name.c_str(), "CommonAppDataDir", "");
    // Used as written: callers append folder names to it directly.
    if (!configured.empty()) return configured;
    // FilePath(int) leaves all parts empty for an unavailable folder, so the empty result moves on
    // to the next choice.
    std::string common = FilePath(kCommonAppDataFolder).DirectoryPart(true);
    if (!common.empty()) return common;
    return FilePath(kUserAppDataFolder).DirectoryPart(true);
}

std::string GetUiDataDir() {
    FilePath folder(GetCommonAppDataDir(kComponentOberflaeche));
    // kSuiteDataFolder contains a "/" itself, so this one call adds two levels.
    folder.AppendDir(kSuiteDataFolder);
    folder.AppendDir(kBaseSuiteDataFolder);
    folder.AppendDir(kComponentOberflaeche);
    // The result is not checked; the path is returned either way.
    folder.CreateDirectories();
    return folder.FullPath();
}

void DeleteTree(const std::string& folder) {
    if (folder.empty()) return;  // would be the current folder
    std::vector<platform::DirectoryEntry> entries;
    if (platform::listDirectory(folder, "*.*", entries)) {
        // Dropping names that begin with "." also drops "." and "..", so the recursion never
        // re-enters the folder or its parent.
        std::erase_if(entries, [](const auto& entry) { return entry.name.starts_with('.'); });
        for (const auto& entry : entries) {
            std::string path = folder + "/" + entry.name;
            if (entry.directory) {
                DeleteTree(path);
            } else {
                platform::deleteFile(path);
            }
        }
    }
    // The folder is removed only after its contents were handled.
    platform::removeDirectory(folder);
}
