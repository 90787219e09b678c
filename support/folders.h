#pragma once
// The data roots of the base suite's components and the folders below them.

#include <string>
#include <string_view>

// Folder levels between a data root and a component's data folder.
inline constexpr const char* kSuiteDataFolder = "Orvanto/Orvanto_Software_5";
inline constexpr const char* kBaseSuiteDataFolder = "Tamsuite";

// The data root of a component, ending in "/": the component's "CommonAppDataDir" setting as
// written, else the common application-data folder, else the user's; empty when none exists.
std::string GetCommonAppDataDir(std::string_view component);
// The component's own data folder, created with every missing level, ending in "/".
std::string GetUiDataDir();
// Deletes everything in `folder` whose name does not begin with ".", then the folder itself.
// Failures are skipped silently; links are removed, never followed; an empty name does nothing.
void DeleteTree(const std::string& folder);
