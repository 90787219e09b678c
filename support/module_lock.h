#pragma once
// The component's module lock: what must happen once per process however many windows or
// threads ask at once (registering window classes) takes it.

#include <mutex>

std::mutex& ModuleLock();
