#pragma once
// The loggers that receive trace lines. TraceLogger, installed while the library loads, sends
// them to the debugger output. CVexaLogger, installed by the component object, queues them for
// a writer thread that appends them to the trace file and keeps the file within its size
// bounds; callers never touch the file.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <ctime>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include "support/trace_line_queue.h"

class TraceLogger {
public:
    TraceLogger() = default;
    virtual ~TraceLogger() = default;
    TraceLogger(const TraceLogger&) = delete;
    TraceLogger& operator=(const TraceLogger&) = delete;

    // Builds "[stamp ]module: LEVEL: text" and passes it to Output. `time` is in seconds since
    // 1970.
    virtual void Write(int32_t level, std::string_view module, std::string_view text, time_t time);
    // Sends the line and a line feed to the debugger output.
    virtual void Output(int32_t level, const std::string& line, time_t time);
};

class CVexaLogger final : public TraceLogger {
public:
    // Configures from the application's machine settings and starts the writer thread.
    CVexaLogger(std::string name, std::string_view applicationKey);
    // Writes the lines still queued, then stops the writer thread.
    ~CVexaLogger() override;

    // `[stamp ]"name" CATEGORY "text"`, with the text's double quotes turned into single ones
    // and its line feeds into spaces. The module is not written.
    void Write(int32_t level, std::string_view module, std::string_view text, time_t time) override;
    // Queues a copy of the line for the writer thread.
    void Output(int32_t level, const std::string& line, time_t time) override;
    // Reads the level, the channel mask and the file bounds from the application's key below
    // HKEY_LOCAL_MACHINE and makes the trace file's folder.
    virtual void Configure(std::string_view applicationKey);

    const std::string& TraceFilePath() const { return filePath_; }

    // Blocks for at most `limit` of real time until every queued line is written and the writer
    // waits again, having started more than `waitsSeen` waits. Returns the number of waits it
    // has started, or 0 when the limit passed. Lets tests and benchmarks wait for the writer
    // without sleeping.
    uint64_t WaitForWriterIdle(uint64_t waitsSeen, std::chrono::milliseconds limit);

private:
    friend class CVexaLoggerTest;

    void WriterLoop();
    // Writes queued lines until the queue is empty.
    void WritePendingLines();
    void WriteLine(std::string_view line);
    void CheckSizeWhenIdle();

    std::string name_;
    std::string filePath_;
    TraceLineQueue queue_;   // guarded by queueMutex_
    TraceLineQueue inHand_;  // lines taken off the queue and being written; fileMutex_
    int32_t minimumSize_ = 0;
    int32_t maximumSize_ = 0;
    uint32_t idleTime_ = 0;
    uint32_t lastActivity_ = 0;  // guarded by fileMutex_
    std::string fileText_;       // the line being written and its line feed; fileMutex_

    // The two auto-reset events the writer waits for, guarded by queueMutex_.
    bool dataEvent_ = false;
    bool stopEvent_ = false;
    std::mutex queueMutex_;
    std::condition_variable eventsChanged_;

    // One writer of the file at a time: the thread, or the destructor writing what is left.
    // Lines leave the queue under it, so they reach the file in order.
    std::mutex fileMutex_;

    // What WaitForWriterIdle watches, guarded by queueMutex_.
    bool writerWaiting_ = false;
    uint64_t waitsStarted_ = 0;
    std::condition_variable writerIdle_;

    std::thread writer_;
};
