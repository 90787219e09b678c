/*
 * Gives the tests one shared record of messages and one replaceable hook. recordingProc adds every
 * message to messageLog under its mutex, then offers it to testHandler, and falls back to
 * defWindowProc when the handler is empty or returns nullopt. WindowTest resets this shared state
 * in SetUp and clears it again in TearDown. It tracks the windows made by topLevel in created_ so
 * they can be destroyed; windows made by child() are not tracked and go with their parent.
 */
#pragma once
// A window class that records every message its windows get, and a fixture that runs on
// virtual time and destroys what a test left behind.

#include <gtest/gtest.h>

#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/system/clock.h"
#include "platform/user/desktop.h"
#include "platform/user/event_loop.h"
#include "platform/user/focus.h"
#include "platform/user/input.h"
#include "platform/user/messaging.h"
#include "platform/user/window.h"
#include "platform/user/window_class.h"

namespace platform::user::testing {

// One delivered message, with the id of the thread on which recordingProc handled it.
struct Received {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD thread;
};

// What the recording windows got, from every thread.
class MessageLog {
public:
    void add(const Received& entry) {
        std::lock_guard guard(mutex_);
        entries_.push_back(entry);
    }
    void clear() {
        std::lock_guard guard(mutex_);
        entries_.clear();
    }
    // Returns a copy taken under the lock, so callers can iterate over it while other threads keep
    // adding.
    std::vector<Received> all() const {
        std::lock_guard guard(mutex_);
        return entries_;
    }
    // The entries with one of these messages, in order.
    std::vector<Received> only(std::initializer_list<UINT> messages) const {
        // Filters a snapshot taken through all(). An entry is pushed once for each matching
        // element of messages, so a message listed twice shows up twice.
        std::vector<Received> selected;
        for (const auto& entry : all()) {
            for (UINT message : messages) {
                if (entry.message == message) selected.push_back(entry);
            }
        }
        return selected;
    }
    size_t count(HWND hwnd, UINT message) const {
        size_t n = 0;
        for (const auto& entry : all()) n += entry.hwnd == hwnd && entry.message == message;
        return n;
    }

private:
    mutable std::mutex mutex_;
    std::vector<Received> entries_;
};

// A function-local static gives one log for the whole process, shared by every test and thread;
// testHandler below works the same way.
inline MessageLog& messageLog() {
    static MessageLog log;
    return log;
}

// A test may answer messages itself: return a result to take the message.
using Handler = std::function<std::optional<LRESULT>(HWND, UINT, WPARAM, LPARAM)>;
inline Handler& testHandler() {
    static Handler handler;
    return handler;
}

inline LRESULT recordingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    messageLog().add({hwnd, message, wParam, lParam, currentThreadId()});
    // The message is logged before the handler sees it, so messages the handler takes are still
    // recorded.
    if (const Handler& handler = testHandler()) {
        if (auto result = handler(hwnd, message, wParam, lParam)) return *result;
    }
    return defWindowProc(hwnd, message, wParam, lParam);
}

constexpr const char* kRecordingClass = "RecordingWindow";

inline void registerRecordingClass() {
    // Registration runs once per process and later calls only re-check the stored result, so a
    // failed registration fails every test that asks for the class.
    static const bool registered = [] {
        WindowClass windowClass;
        windowClass.className = kRecordingClass;
        windowClass.windowProc = recordingProc;
        windowClass.style = CS_DBLCLKS;
        windowClass.background = reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(5 + 1));
        return registerClass(windowClass) != 0;
    }();
    ASSERT_TRUE(registered);
}

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        clock::useVirtual(1000, 0);
        registerRecordingClass();
        // The log and handler are reset on every SetUp, so each test starts with an empty log and
        // no handler left from the one before.
        messageLog().clear();
        testHandler() = nullptr;
    }

    void TearDown() override {
        // The handler goes first because test lambdas capture locals of the test body, which has
        // already returned; destroying windows below would otherwise call into them.
        testHandler() = nullptr;
        // Windows the test already destroyed, directly or along with their owner, are skipped by
        // the isWindow check.
        for (HWND hwnd : created_) {
            if (isWindow(hwnd)) destroyWindow(hwnd);
        }
        deactivateApplication();
        // Messages posted during destruction are processed before the log is cleared and real time
        // is restored for the next test.
        runUntilIdle();
        messageLog().clear();
        clock::useReal();
    }

    HWND topLevel(DWORD style = WS_OVERLAPPED, RECT rect = {100, 100, 300, 250}, DWORD exStyle = 0,
                  HWND owner = nullptr, const char* text = "top") {
        HWND hwnd = createWindow(exStyle, kRecordingClass, text, style, rect.left, rect.top,
                                 rect.right - rect.left, rect.bottom - rect.top, owner, nullptr);
        // Only successful creations are tracked; a refused creation returns null and leaves
        // nothing to clean up.
        if (hwnd != nullptr) created_.push_back(hwnd);
        return hwnd;
    }

    // Children are not added to created_; destroying the tracked parent removes them.
    HWND child(HWND parent, RECT rect, int id = 1, DWORD style = WS_CHILD | WS_VISIBLE) {
        return createWindow(0, kRecordingClass, "child", style, rect.left, rect.top,
                            rect.right - rect.left, rect.bottom - rect.top, parent, childId(id));
    }

    std::vector<HWND> created_;
};

}  // namespace platform::user::testing
