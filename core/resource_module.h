#pragma once
// The component's resource library, "guidp_res.so" beside the component: texts, menus,
// dialogs and pictures. The component does not load without it.

#include "platform/system/library.h"

bool LoadResourceModule();
void UnloadResourceModule();
const platform::Library& ResourceModule();
