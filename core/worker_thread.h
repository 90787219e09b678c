#pragma once
// A thread with its own message loop that lives until it is told to stop. A derived class makes
// what the thread needs (its windows) in OnThreadStart and takes it down in OnThreadEnd, both
// on the thread itself. Between them the thread dispatches its messages, and waits for new
// ones or for the stop event.
//
// A derived class must call Stop() in its destructor, while its operations still exist.

#include <atomic>
#include <thread>

#include "platform/user/types.h"

class WorkerThread {
public:
    WorkerThread() = default;
    virtual ~WorkerThread();
    WorkerThread(const WorkerThread&) = delete;
    WorkerThread& operator=(const WorkerThread&) = delete;

    // Stops a running thread first, then starts a new one.
    void Start();
    // Sets the stop event and waits, without a limit, until the thread has ended. Nothing
    // happens when no thread runs.
    void Stop();

    bool Running() const { return thread_.joinable(); }
    // The thread's identifier in the window system; 0 when no thread runs, or before it began.
    DWORD ThreadId() const { return threadId_.load(); }

protected:
    virtual void OnThreadStart() = 0;
    virtual void OnThreadEnd() = 0;

private:
    void Run();
    void RunMessageLoop();
    // The auto-reset stop event: true once, when it was set.
    bool TakeStopEvent() { return stopEvent_.exchange(false); }

    std::atomic<bool> stopEvent_{false};
    std::thread thread_;
    std::atomic<DWORD> threadId_{0};
};
