#pragma once
// The kernel's objects that the component holds while its window lives.

#include <cstdint>

#include "idl/kernel.h"
#include "platform/com/com_ptr.h"

struct HostObjects {
    platform::ComPtr<IKernel> kernel;
    platform::ComPtr<IKernelSettings> settings;
    uint32_t userKey = 0;
    platform::ComPtr<IAccessModeProfile> accessProfile;
    platform::ComPtr<IDialer> dialer;
    platform::ComPtr<IAutoDialer> autoDialer;
};
