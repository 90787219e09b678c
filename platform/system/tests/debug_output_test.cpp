/*
 * Checks where debugOutput sends its texts: an installed capture callback receives each text, the
 * empty one too, until it is removed with nullptr; texts from several threads all arrive; and with
 * DASHPORT_DEBUG_OUTPUT set the text is written to standard error, while without it nothing is.
 */
#include "platform/system/debug_output.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace platform {
namespace {

TEST(DebugOutput, CaptureReceivesTextsUntilRemoved) {
    std::vector<std::string> captured;
    setDebugOutputCapture([&](std::string_view text) { captured.emplace_back(text); });
    debugOutput("OV-Logfile=/tmp/x.trc\n");
    debugOutput("");
    setDebugOutputCapture(nullptr);
    debugOutput("not captured");
    EXPECT_EQ(captured, (std::vector<std::string>{"OV-Logfile=/tmp/x.trc\n", ""}));
}

TEST(DebugOutput, ThreadsDoNotLoseTexts) {
    std::vector<std::string> captured;
    setDebugOutputCapture([&](std::string_view text) { captured.emplace_back(text); });
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([] {
            for (int i = 0; i < 200; ++i) debugOutput("line\n");
        });
    }
    for (auto& thread : threads) thread.join();
    setDebugOutputCapture(nullptr);
    // The callback appends to the vector without a lock of its own, so 4 threads times 200 calls
    // arrive as 800 entries only if calls to it never overlap.
    EXPECT_EQ(captured.size(), 800u);
}

TEST(DebugOutput, GoesToStandardErrorWhenEnabled) {
    setenv("DASHPORT_DEBUG_OUTPUT", "1", 1);
    ::testing::internal::CaptureStderr();
    debugOutput("to stderr\n");
    std::string written = ::testing::internal::GetCapturedStderr();
    // Unset before the second capture, which checks that nothing reaches standard error without
    // the variable.
    unsetenv("DASHPORT_DEBUG_OUTPUT");
    ::testing::internal::CaptureStderr();
    debugOutput("silent\n");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(written, "to stderr\n");
}

}  // namespace
}  // namespace platform
