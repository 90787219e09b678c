#pragma once
// Keeps the two sounds that the browser plays on navigation silent while the view frame lives:
// at start each sound's current setting moves aside (".Current" to ".Saved" below the user's
// sound key), at stop the saved one comes back. A run that ended before it could restore left
// ".Current" empty and ".Saved" set: the next start saves nothing, and its stop restores the
// older saved sound.

#include <array>
#include <string>

class NavigationSoundGuard {
public:
    void Start();
    void Stop();
    // The values read by the last Start or Stop, in key order.
    const std::array<std::string, 2>& Saved() const { return saved_; }

private:
    std::array<std::string, 2> saved_;
};
