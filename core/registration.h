#pragma once
// Self-registration of the component's classes and type library under HKEY_CLASSES_ROOT.

#include <string>

#include "platform/com/hresult.h"

HRESULT RegisterComponent(const std::string& modulePath);
HRESULT UnregisterComponent();
