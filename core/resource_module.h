#pragma once
// The component's resource library, "guidp_res.so" beside the component: texts, menus,
// dialogs and pictures. The component does not load without it.

#include <string>

#include "platform/system/library.h"

bool LoadResourceModule();
// The resource library at `path`, for programs that link the component rather than load it.
bool LoadResourceModuleFrom(const std::string& path);
void UnloadResourceModule();
const platform::Library& ResourceModule();
