#pragma once
// Choosing the access profile that the kernel dials with: the user picks one from the menu, or
// the kernel asks the component to take the user's stored choice again.

#include <string>

#include "core/host_objects.h"

class MenuBuilder;
class StatusBar;

// Asks the profile object to select `name`; when it does, the choice is stored as the user's
// "AccessProfile" and marked in the menu and the status bar. The status bar is refreshed in
// every case.
void SelectAccessProfile(HostObjects& host, MenuBuilder& menus, StatusBar& status,
                         const std::string& name);
// Selects the stored "AccessProfile" again by the same steps; without a stored text only the
// status bar is refreshed.
void ReselectStoredAccessProfile(HostObjects& host, MenuBuilder& menus, StatusBar& status);
