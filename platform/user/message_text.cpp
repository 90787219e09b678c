/*
 * Keeps each posted text as a heap copy in one process-wide map, keyed by the copy's own address,
 * so that a handle is the pointer value itself. Making a text inserts it under the map's mutex.
 * Taking a text moves the copy out and erases its entry, so a second take of the same handle, or a
 * handle that was never made, gets null.
 */
#include "platform/user/message_text.h"

#include <mutex>
#include <unordered_map>

namespace platform::user {

namespace {

struct TextsInFlight {
    std::mutex lock;
    std::unordered_map<uintptr_t, std::unique_ptr<std::string>> texts;
};

TextsInFlight& inFlight() {
    static TextsInFlight* texts = new TextsInFlight;  // outlives every thread that posts
    return *texts;
}

}  // namespace

uintptr_t makeMessageText(std::string_view text) {
    auto copy = std::make_unique<std::string>(text);
    // The address of a live heap string cannot equal another entry still in the map, and
    // make_unique never yields null, so the handle is unique and never 0.
    const auto handle = reinterpret_cast<uintptr_t>(copy.get());
    TextsInFlight& flight = inFlight();
    std::lock_guard guard(flight.lock);
    flight.texts.emplace(handle, std::move(copy));
    return handle;
}

std::unique_ptr<std::string> takeMessageText(uintptr_t handle) {
    TextsInFlight& flight = inFlight();
    std::lock_guard guard(flight.lock);
    auto found = flight.texts.find(handle);
    if (found == flight.texts.end()) return nullptr;
    std::unique_ptr<std::string> text = std::move(found->second);
    flight.texts.erase(found);
    return text;
}

bool isMessageText(uintptr_t handle) {
    TextsInFlight& flight = inFlight();
    std::lock_guard guard(flight.lock);
    return flight.texts.count(handle) != 0;
}

}  // namespace platform::user
