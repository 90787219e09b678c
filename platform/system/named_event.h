#pragma once
// Named events that processes of the suite share by name. They live as POSIX named semaphores
// under "/" + the name. The component only asks whether one exists; NamedEvent holds one.
// A name must be 1 to NAME_MAX - 4 characters without "/" (the semaphore's file is "sem." +
// the name); any other name is refused: it exists nowhere and cannot be held.
// Under an overridden root (roots.h) the events are the root's own, as its registry is: their
// semaphores carry the root's tag ("/" + tag + "." + name), so that a test or a demo never
// meets the events of another root or of the installed suite. The longest name is then
// shorter by the tag and its dot.

#include <semaphore.h>

#include <string>
#include <string_view>

namespace platform::system {

// Whether an event of that name exists now (it can be opened).
bool namedEventExists(std::string_view name);

class NamedEvent {
public:
    NamedEvent() = default;
    NamedEvent(const NamedEvent&) = delete;
    NamedEvent& operator=(const NamedEvent&) = delete;
    NamedEvent(NamedEvent&& other) noexcept;
    NamedEvent& operator=(NamedEvent&& other) noexcept;
    ~NamedEvent();

    // Creates the event, or opens it when it exists already. Invalid on a refused name.
    static NamedEvent create(std::string_view name);
    // Opens an existing event; invalid when there is none.
    static NamedEvent open(std::string_view name);

    bool isValid() const { return semaphore_ != nullptr; }
    // Whether this holder created the event; the creator removes the name when it closes.
    bool isCreator() const { return isValid() && !unlinkName_.empty(); }
    void close();

private:
    sem_t* semaphore_ = nullptr;
    std::string unlinkName_;  // set for the creator
};

}  // namespace platform::system
