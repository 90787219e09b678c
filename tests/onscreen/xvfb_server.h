#pragma once
// A virtual X server of the test's own, on a display number that Xvfb picks itself (free by
// construction). Stopped, and waited for, when the object goes.

#include <sys/types.h>

#include <string>

class XvfbServer {
public:
    XvfbServer() = default;
    ~XvfbServer();
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    // The Xvfb program on the PATH; empty when it is not installed.
    static std::string findProgram();

    // Starts Xvfb with one screen of `width` x `height` pixels and waits, at most
    // `milliseconds`, until it accepts clients. False with the reason in `error`.
    bool start(int width, int height, int milliseconds, std::string& error);
    // ":N", once started.
    const std::string& display() const { return display_; }

private:
    void stop();

    pid_t pid_ = -1;
    std::string display_;
};
