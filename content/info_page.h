#pragma once
// The pushed-information page. It reads the user's "ShowInfo" value through the settings store
// it is handed when the window is first shown.

#include <cstdint>

#include "idl/kernel.h"
#include "platform/com/com_ptr.h"

class InfoPage {
public:
    void Attach(platform::ComPtr<IKernelSettings> settings, uint32_t userKey) {
        settings_ = std::move(settings);
        userKey_ = userKey;
    }

private:
    platform::ComPtr<IKernelSettings> settings_;
    uint32_t userKey_ = 0;
};
