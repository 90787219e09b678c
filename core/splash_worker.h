#pragma once
// The splash: while the layout page loads, a worker thread shows the splash picture (bitmap
// 242 of the resource library) in a window of its own, centred on the desktop, titled with the
// application's title. A missing picture leaves the window hidden.

#include <atomic>

#include "core/worker_thread.h"
#include "platform/gdi/objects.h"
#include "platform/user/types.h"

class SplashWorker final : public WorkerThread {
public:
    ~SplashWorker() override { Stop(); }

    // The splash window while the thread shows it, else 0.
    HWND Window() const { return window_.load(); }

    static LRESULT WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

private:
    void OnThreadStart() override;
    void OnThreadEnd() override;

    // Its window's messages, on the worker thread.
    void OnCreate(HWND hwnd);
    void OnPaint(HWND hwnd);

    std::atomic<HWND> window_{nullptr};
    platform::gdi::UniqueBitmap picture_;
};
