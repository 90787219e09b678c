// dashport-kernel without a script, on a virtual X server: the start window shows on the
// screen, so the kernel hears that it is shown.

#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/onscreen/xvfb_server.h"

extern char** environ;

namespace {

std::string kernelProgram() {
    const char* build = std::getenv("DASHPORT_BUILD_DIR");
    return std::string(build ? build : "build") + "/bin/dashport-kernel";
}

// The kernel's output until `wanted` appears in it, it ends, or `seconds` pass.
std::string ReadUntil(int fd, const std::string& wanted, int seconds) {
    std::string out;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (out.find(wanted) == std::string::npos) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        pollfd ready{fd, POLLIN, 0};
        if (poll(&ready, 1, static_cast<int>(left.count())) <= 0) continue;
        char buffer[512];
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got <= 0) break;
        out.append(buffer, static_cast<size_t>(got));
    }
    return out;
}

TEST(KernelOnScreen, TheStartWindowShowsWithoutAScript) {
    if (XvfbServer::findProgram().empty()) GTEST_SKIP() << "Xvfb is not installed";
    XvfbServer server;
    std::string error;
    ASSERT_TRUE(server.start(1024, 768, 10000, error)) << error;
    const std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("dashport-onscreen-" + std::to_string(getpid()));
    std::filesystem::remove_all(root);

    int output[2];
    ASSERT_EQ(pipe(output), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, output[1], 1);
    posix_spawn_file_actions_addclose(&actions, output[0]);
    const std::string program = kernelProgram();
    const std::string rootText = root.string();
    const std::string display = "DISPLAY=" + server.display();
    std::vector<std::string> environment = {display, "GDK_BACKEND=x11"};
    for (char** variable = environ; *variable; ++variable) {
        if (std::string(*variable).rfind("DISPLAY=", 0) != 0) environment.emplace_back(*variable);
    }
    std::vector<char*> envp;
    for (auto& variable : environment) envp.push_back(variable.data());
    envp.push_back(nullptr);
    char* argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>("--root"),
                    const_cast<char*>(rootText.c_str()), nullptr};
    pid_t kernel = -1;
    const int spawned =
        posix_spawn(&kernel, program.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(output[1]);
    ASSERT_EQ(spawned, 0) << program;

    // The layout page loads, the window takes its place and the kernel is told it shows.
    const std::string out = ReadUntil(output[0], "kernel.Notify(9, VT_I4 0)", 60);
    kill(kernel, SIGTERM);
    waitpid(kernel, nullptr, 0);
    close(output[0]);
    std::filesystem::remove_all(root);
    EXPECT_NE(out.find("user.Write(1, \"WinPosDashport\""), std::string::npos) << out;
    EXPECT_NE(out.find("kernel.Notify(9, VT_I4 0)"), std::string::npos) << out;
}

}  // namespace
