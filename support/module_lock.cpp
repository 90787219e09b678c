/*
 * A function-local static is built once, safely across threads, on first use.
 */
#include "support/module_lock.h"

std::mutex& ModuleLock() {
    static std::mutex lock;
    return lock;
}
