/*
 * Starts a private Xvfb server and stops it again. start finds the program on the PATH and spawns
 * it with -displayfd set to the write end of a pipe. It then reads the display number that Xvfb
 * writes there, so display() holds a value only after start has returned true. stop, which the
 * destructor also runs, sends SIGTERM, then SIGKILL if the child has not ended within five
 * seconds, and reaps it. A pid_ of -1 marks that no child is running.
 */
#include "tests/onscreen/xvfb_server.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <sstream>
#include <thread>
#include <vector>

extern char** environ;

namespace {

// Waits for the child to end, at most `milliseconds`; true when it has.
bool reap(pid_t pid, int milliseconds) {
    // Checks every 10 ms, so a limit of 5000 makes up to 501 checks, about five seconds in all.
    for (int waited = 0; waited <= milliseconds; waited += 10) {
        if (waitpid(pid, nullptr, WNOHANG) == pid) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// Reads what Xvfb writes to the display descriptor, up to its newline, within the deadline.
bool readDisplayNumber(int fd, int milliseconds, std::string& number) {
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        pollfd ready{fd, POLLIN, 0};
        // A poll that times out or fails goes back round, where the deadline check ends the wait.
        if (poll(&ready, 1, static_cast<int>(left.count())) <= 0) continue;
        char c = 0;
        // End of file can only come from the child, because start closes the parent's copy of the
        // write end before reading.
        if (read(fd, &c, 1) != 1) return false;  // Xvfb ended
        // An empty line holds no number and counts as a failure.
        if (c == '\n') return !number.empty();
        number += c;
    }
}

}  // namespace

XvfbServer::~XvfbServer() { stop(); }

std::string XvfbServer::findProgram() {
    const char* path = std::getenv("PATH");
    std::stringstream folders(path != nullptr ? path : "/usr/bin:/bin");
    std::string folder;
    while (std::getline(folders, folder, ':')) {
        // An empty PATH entry stands for the current directory, so "/usr/bin::/bin" also tries
        // "./Xvfb".
        const std::string candidate = (folder.empty() ? "." : folder) + "/Xvfb";
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return {};
}

bool XvfbServer::start(int width, int height, int milliseconds, std::string& error) {
    const std::string program = findProgram();
    // The comma operator stores the reason and returns false in one statement; the later failures
    // use the same form.
    if (program.empty()) return error = "Xvfb is not installed", false;
    int channel[2];
    if (pipe(channel) != 0) return error = "no pipe", false;

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, channel[0]);
    // Xvfb's ordinary output is discarded; only the pipe carries the display number.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const std::string fd = std::to_string(channel[1]);
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    std::vector<const char*> argv = {"Xvfb",         "-displayfd", fd.c_str(), "-screen",  "0",
                                     screen.c_str(), "-nolisten",  "tcp",      "-noreset", nullptr};
    const int spawned = posix_spawn(&pid_, program.c_str(), &actions, nullptr,
                                    const_cast<char**>(argv.data()), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent closes its write end so that the pipe reaches end of file once Xvfb exits,
    // instead of the read waiting out the whole deadline.
    close(channel[1]);
    if (spawned != 0) {
        close(channel[0]);
        pid_ = -1;
        return error = "cannot start " + program, false;
    }
    std::string number;
    const bool ready = readDisplayNumber(channel[0], milliseconds, number);
    close(channel[0]);
    if (!ready) {
        // Kills and reaps the child that did not report a display in time.
        stop();
        return error = "Xvfb did not come up", false;
    }
    // Xvfb reports only the number, so "99" becomes ":99".
    display_ = ":" + number;
    return true;
}

void XvfbServer::stop() {
    // Does nothing when no child was started or it was already reaped, so the destructor after a
    // failed start or a second stop has no effect.
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    if (!reap(pid_, 5000)) {
        kill(pid_, SIGKILL);
        reap(pid_, 5000);
    }
    pid_ = -1;
}
