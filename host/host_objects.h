#pragma once
// The five objects the kernel hands the component.

#include "platform/com/com_ptr.h"
#include "idl/kernel.h"

class Kernel;

platform::ComPtr<IKernel> CreateKernelObject(Kernel& kernel);
platform::ComPtr<IUnknown> CreateSettingsObject(Kernel& kernel);  // IKernelSettings, IUserSettings
platform::ComPtr<IAccessModeProfile> CreateProfileObject(Kernel& kernel);
platform::ComPtr<IDialer> CreateDialerObject(Kernel& kernel);
platform::ComPtr<IAutoDialer> CreateAutoDialerObject(Kernel& kernel);
