#pragma once
// The skin's resource library "gui_res", loaded by its bare name: beside the component first,
// then beside the platform library, then in the normal search order.

#include "platform/system/library.h"

namespace skin {

platform::Library LoadSkinLibrary();

}  // namespace skin
