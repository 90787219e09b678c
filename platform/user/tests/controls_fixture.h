#pragma once
// Windows with built-in controls in them, modal loops driven step by step, and a look at the
// commands that parents receive.

#include <deque>
#include <functional>
#include <vector>

#include "platform/display/headless.h"
#include "platform/user/tests/window_fixture.h"
#include "platform/user/window_pos.h"

namespace platform::user::testing {

namespace headless = display::headless;

class ControlTest : public WindowTest {
protected:
    using Step = std::function<void(HWND)>;

    void SetUp() override {
        WindowTest::SetUp();
        headless::mouseMove({1000, 760});  // over the bare desktop
        runUntilIdle();
        testHandler() = [this](HWND hwnd, UINT message, WPARAM wParam,
                               LPARAM lParam) -> std::optional<LRESULT> {
            if (message == WM_ENTERIDLE && !steps_.empty()) {
                Step step = std::move(steps_.front());
                steps_.pop_front();
                step(reinterpret_cast<HWND>(lParam));
                return 0;
            }
            return answer ? answer(hwnd, message, wParam, lParam) : std::nullopt;
        };
    }

    // One step at each WM_ENTERIDLE that a modal loop sends to a recording window, with the
    // loop's window; after the last the loop finds nothing to do and (headless) ends.
    void onIdle(std::vector<Step> steps) { steps_.assign(steps.begin(), steps.end()); }
    size_t stepsLeft() const { return steps_.size(); }

    // A shown, active top-level window to hold controls.
    HWND frame(RECT rect = {100, 100, 400, 300}, DWORD style = WS_POPUP) {
        HWND hwnd = topLevel(style | WS_VISIBLE, rect);
        runUntilIdle();
        return hwnd;
    }

    HWND control(HWND parent, const char* className, const char* text, DWORD style, RECT rect,
                 int id) {
        return createWindow(0, className, text, WS_CHILD | WS_VISIBLE | style, rect.left, rect.top,
                            rect.right - rect.left, rect.bottom - rect.top, parent, childId(id));
    }

    // WM_COMMAND messages that reached `hwnd`: (identifier, notification, lParam).
    struct Command {
        WORD id;
        WORD code;
        LPARAM lParam;
    };
    std::vector<Command> commands(HWND hwnd) const {
        std::vector<Command> found;
        for (const auto& entry : messageLog().only({WM_COMMAND})) {
            if (entry.hwnd == hwnd) {
                found.push_back({LOWORD(entry.wParam), HIWORD(entry.wParam), entry.lParam});
            }
        }
        return found;
    }

    // The recording windows' own answers, besides the idle steps.
    Handler answer;

private:
    std::deque<Step> steps_;
};

}  // namespace platform::user::testing
