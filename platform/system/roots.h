#pragma once
// The machine root and the user root hold everything a Windows machine keeps in its system
// folders and profiles: registry hives, common and per-user application data, the temporary
// folder. One override moves both, so that a demo, a test and a real install never share state:
// DASHPORT_ROOT=DIR (or setRoot) gives DIR/machine and DIR/user.
// Without it: /var/lib/dashport for the machine and $XDG_DATA_HOME/dashport (default
// ~/.local/share/dashport) for the user.

#include <filesystem>
#include <string>

namespace platform {

std::filesystem::path machineRoot();
std::filesystem::path userRoot();
// Overrides DASHPORT_ROOT for this process; an empty path returns to the environment.
void setRoot(const std::filesystem::path& root);
// For what the processes of one root share outside its folders (named events): "" without an
// override, else "dp" and 16 hex digits that stand for the overriding root's absolute path.
std::string rootTag();

// Shell special folders by their numbers (0 desktop, 5 documents, 6 favourites, 26 user
// application data, 28 local application data, 35 common application data, 36 Windows folder,
// 37 system folder). Created when missing. Empty for an unknown number.
std::string specialFolder(int csidl);
std::string windowsFolder();
std::string systemFolder();
// The temporary folder: the roots' "tmp" when overridden, else $TMPDIR or /tmp. Ends in "/".
std::string tempFolder();
// A fresh, empty file in `folder` named prefix + unique part + ".tmp"; empty on failure.
std::string createTempFile(const std::string& folder, const std::string& prefix);
// Full path of the running executable.
std::string hostExecutable();

}  // namespace platform
