#include "core/named_event.h"

#include <fcntl.h>
#include <semaphore.h>

#include <string>

// Named events live as POSIX named semaphores under "/" + their name.
bool NamedEventExists(std::string_view name) {
    const std::string semaphoreName = "/" + std::string(name);
    sem_t* event = sem_open(semaphoreName.c_str(), 0);
    if (event == SEM_FAILED) return false;
    sem_close(event);
    return true;
}
