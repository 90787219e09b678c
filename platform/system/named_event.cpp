#include "platform/system/named_event.h"

#include <errno.h>
#include <fcntl.h>
#include <limits.h>

#include <optional>
#include <utility>

#include "platform/system/roots.h"

namespace platform::system {
namespace {

// "/" + name, with the root's tag under an overridden root, or nothing for a name the
// semaphore store cannot hold. A NUL would make it another name.
std::optional<std::string> semaphoreName(std::string_view name) {
    std::string tag = rootTag();
    if (!tag.empty()) tag += '.';
    constexpr size_t kLongestName = NAME_MAX - 4;  // the store's file is "sem." + name
    if (name.empty() || tag.size() + name.size() > kLongestName) return std::nullopt;
    if (name.find_first_of(std::string_view("/\0", 2)) != std::string_view::npos) {
        return std::nullopt;
    }
    return "/" + tag + std::string(name);
}

}  // namespace

bool namedEventExists(std::string_view name) { return NamedEvent::open(name).isValid(); }

NamedEvent::NamedEvent(NamedEvent&& other) noexcept
    : semaphore_(std::exchange(other.semaphore_, nullptr)),
      unlinkName_(std::exchange(other.unlinkName_, {})) {}

NamedEvent& NamedEvent::operator=(NamedEvent&& other) noexcept {
    if (this != &other) {
        close();
        semaphore_ = std::exchange(other.semaphore_, nullptr);
        unlinkName_ = std::exchange(other.unlinkName_, {});
    }
    return *this;
}

NamedEvent::~NamedEvent() { close(); }

NamedEvent NamedEvent::create(std::string_view name) {
    NamedEvent event;
    std::optional<std::string> semaphore = semaphoreName(name);
    if (!semaphore) return event;
    // Another holder may remove the name between our two tries; a few rounds settle it.
    for (int attempt = 0; attempt < 3 && !event.isValid(); ++attempt) {
        sem_t* created = sem_open(semaphore->c_str(), O_CREAT | O_EXCL, 0600, 0);
        if (created != SEM_FAILED) {
            event.semaphore_ = created;
            event.unlinkName_ = *semaphore;
        } else if (errno == EEXIST) {
            sem_t* opened = sem_open(semaphore->c_str(), 0);
            if (opened != SEM_FAILED) event.semaphore_ = opened;
        } else {
            break;
        }
    }
    return event;
}

NamedEvent NamedEvent::open(std::string_view name) {
    NamedEvent event;
    std::optional<std::string> semaphore = semaphoreName(name);
    if (!semaphore) return event;
    sem_t* opened = sem_open(semaphore->c_str(), 0);
    if (opened != SEM_FAILED) event.semaphore_ = opened;
    return event;
}

void NamedEvent::close() {
    if (semaphore_) sem_close(semaphore_);
    if (!unlinkName_.empty()) sem_unlink(unlinkName_.c_str());
    semaphore_ = nullptr;
    unlinkName_.clear();
}

}  // namespace platform::system
