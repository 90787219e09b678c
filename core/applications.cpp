#include "core/applications.h"

#include <algorithm>

#include "platform/strings/text.h"
#include "platform/system/process.h"
#include "support/file_path.h"
#include "support/folders.h"
#include "support/settings_key.h"

namespace {

constexpr const char* kAdditionalSoftwareKey = "Software\\Orvanto_ZusatzSoftware\\";
constexpr const char* kHelpApplication = "Hilfe";
constexpr const char* kHotlineProgram = "hotline_info";

// The folders end in their separator; a help value's path follows directly.
std::string suiteProgramFolder() { return FilePath(FolderKind::HostFolder).DirectoryPart(true); }

std::string commonDataFolder() {
    FilePath folder(GetCommonAppDataDir(kComponentOberflaeche));
    folder.AppendDir("Orvanto");
    folder.AppendDir("Tamsuite");
    return folder.DirectoryPart(true);
}

// The rest of a help value after its token: a path in either separator style.
std::string asPath(std::string rest) {
    std::replace(rest.begin(), rest.end(), '\\', '/');
    return rest;
}

}  // namespace

bool StartAdditionalSoftware(std::string_view product, std::string_view arguments) {
    SettingsKey key(kAdditionalSoftwareKey + std::string(product));
    std::string commandLine = key.ReadString(nullptr, "Exec");
    if (commandLine.empty()) return false;
    if (!arguments.empty()) commandLine += " " + std::string(arguments);
    platform::system::ProcessOptions options;
    options.newProcessGroup = true;
    return platform::system::startProcess(commandLine, options);
}

void StartHotlineInfo() {
    FilePath program(FolderKind::HostFolder);
    program.SetFileName(kHotlineProgram);
    // Handed over as it is: blanks or quotes in the folder stay part of the program's path.
    platform::system::startProgram({program.FullPath()});
}

std::string InstalledHelpValue() {
    return SettingsKey(SuiteApplicationKeyPath(kHelpApplication)).ReadString(nullptr, "Exec");
}

std::string ExpandHelpValue(const std::string& value) {
    if (value.size() < 2 || value.front() != '%') return value;
    const size_t close = value.find('%', 1);
    if (close == std::string::npos) return value;
    const std::string token = value.substr(1, close - 1);
    const std::string rest = asPath(value.substr(close + 1));
    if (platform::equalsNoCase(token, "appinst")) return suiteProgramFolder() + rest;
    if (platform::equalsNoCase(token, "appdata")) return commonDataFolder() + rest;
    return value;
}
