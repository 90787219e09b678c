#include "core/worker_thread.h"

#include "platform/system/clock.h"
#include "platform/user/messaging.h"

WorkerThread::~WorkerThread() {
    // A derived class stops the thread itself; this only keeps a forgotten one from aborting.
    if (thread_.joinable()) thread_.join();
}

void WorkerThread::Start() {
    Stop();
    stopEvent_ = false;
    thread_ = std::thread([this] { Run(); });
}

void WorkerThread::Stop() {
    if (!thread_.joinable()) return;
    stopEvent_ = true;
    // The thread looks at the event before every wait, so a thread that has not published its
    // identifier yet still sees it.
    if (DWORD id = threadId_.load()) platform::user::wakeThread(id);
    thread_.join();
    threadId_ = 0;
}

void WorkerThread::Run() {
    threadId_ = platform::user::currentThreadId();
    OnThreadStart();
    RunMessageLoop();
    OnThreadEnd();
}

void WorkerThread::RunMessageLoop() {
    for (;;) {
        MSG msg;
        if (platform::user::peekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            platform::user::translateMessage(&msg);
            platform::user::dispatchMessage(&msg);
            continue;
        }
        auto woken = platform::user::waitMessage(platform::clock::kWaitForever,
                                                 [this] { return TakeStopEvent(); });
        if (woken == platform::user::WaitResult::Signalled) return;
    }
}
