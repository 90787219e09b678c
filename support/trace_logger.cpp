#include "support/trace_logger.h"

#include <system_error>

#include "platform/system/clock.h"
#include "platform/system/debug_output.h"
#include "support/file_path.h"
#include "support/folders.h"
#include "support/format_string.h"
#include "support/settings_key.h"
#include "support/trace_channel.h"
#include "support/trace_file.h"

namespace {

constexpr const char* kFileTimeFormat = "%Y-%m-%d %H:%M:%S";
constexpr const char* kBaseSuiteName = "Tamsuite";
constexpr const char* kLogFolder = "log";
constexpr uint32_t kWriterTimeout = 5000;
// Queue memory kept for the lines to come after a batch has been written.
constexpr size_t kSpareQueueBytes = 256 * 1024;

constexpr uint32_t kDefaultSettingLevel = 1;
constexpr uint32_t kDefaultMinimumSize = 100000;
constexpr uint32_t kDefaultMaximumSize = 500000;
constexpr uint32_t kDefaultIdleTime = 10000;

// "tracelevel" 1, 2 and 3 stand for the levels 3, 4 and 13; anything else for 3.
int32_t LevelForSetting(uint32_t setting) {
    switch (setting) {
        case 2:
            return kTraceLevelUser1;
        case 3:
            return kTraceLevelDebug;
        default:
            return kTraceLevelInfo;
    }
}

// Each piece between commas is one channel name, kept exactly as written.
void AddChannels(std::string_view masks) {
    for (size_t start = 0;;) {
        size_t comma = masks.find(',', start);
        AddTraceChannel(masks.substr(start, comma - start));
        if (comma == std::string_view::npos) return;
        start = comma + 1;
    }
}

std::string_view CategoryWord(int32_t level) {
    if (level <= kTraceLevelInfo) return "TRACE_HOTLINE";
    if (level == kTraceLevelUser1) return "TRACE_QS     ";
    return "TRACE_DEVELOP";
}

// The text in double quotes, as one line: its own double quotes become single ones, its line
// feeds spaces.
void AppendQuoted(std::string& line, std::string_view text) {
    line += '"';
    const size_t start = line.size();
    line += text;
    for (size_t i = start; i < line.size(); ++i) {
        if (line[i] == '"') {
            line[i] = '\'';
        } else if (line[i] == '\n') {
            line[i] = ' ';
        }
    }
    line += '"';
}

}  // namespace

void TraceLogger::Write(int32_t level, std::string_view module, std::string_view text,
                        time_t time) {
    std::string line;
    AppendTraceTimeStamp(line, time);
    line += module;
    line += ": ";
    line += TraceLevelName(level);
    line += ": ";
    line += text;
    Output(level, std::move(line), time);
}

void TraceLogger::Output(int32_t, const std::string& line, time_t) {
    platform::debugOutput(line + "\n");
}

CVexaLogger::CVexaLogger(std::string name, std::string_view applicationKey)
    : name_(std::move(name)) {
    SetTraceTimeFormat(kFileTimeFormat);
    Configure(applicationKey);
    try {
        writer_ = std::thread(&CVexaLogger::WriterLoop, this);
    } catch (const std::system_error&) {
        // Without a writer the lines wait in the queue; the destructor still writes them.
        platform::debugOutput("CVexaLogger::Writer thread could not be started\n");
    }
}

CVexaLogger::~CVexaLogger() {
    size_t pending = 0;
    {
        std::lock_guard lock(queueMutex_);
        pending = queue_.Size();
    }
    platform::debugOutput(
        FormatString("CVexaLogger::Writing %d pending messages\n", static_cast<int>(pending)));
    WritePendingLines();
    platform::debugOutput("CVexaLogger::Try to terminate thread\n");
    {
        std::lock_guard lock(queueMutex_);
        stopEvent_ = true;
    }
    eventsChanged_.notify_all();
    if (writer_.joinable()) writer_.join();
    platform::debugOutput("Done\n");
    platform::debugOutput("CVexaLogger::Close handles\n");
    platform::debugOutput("CVexaLogger::DeleteCriticalSection\n");
    platform::debugOutput("CVexaLogger::Destructor done\n");
}

void CVexaLogger::Configure(std::string_view applicationKey) {
    SettingsKey settings(SuiteApplicationKeyPath(applicationKey));
    SetTraceLevel(LevelForSetting(settings.ReadDword(nullptr, "tracelevel", kDefaultSettingLevel)));
    std::string masks = settings.ReadString(nullptr, "tracemasks", "");
    if (masks.empty()) {
        EnableAllTraceChannels();
    } else {
        AddChannels(masks);
    }

    FilePath path(GetCommonAppDataDir(name_));
    path.AppendDir(kSuiteDataFolder);
    path.AppendDir(kBaseSuiteDataFolder);
    path.AppendDir(kLogFolder);
    path.SetFileName(FormatString("%s.trc", kBaseSuiteName));
    path.CreateDirectories();

    std::lock_guard fileLock(fileMutex_);
    // The DWORDs are signed sizes: a maximum of 0 or less (or above 2 GiB) switches cutting off.
    minimumSize_ =
        static_cast<int32_t>(settings.ReadDword(nullptr, "tracefilemin", kDefaultMinimumSize));
    maximumSize_ =
        static_cast<int32_t>(settings.ReadDword(nullptr, "tracefilemax", kDefaultMaximumSize));
    idleTime_ = settings.ReadDword(nullptr, "tracefiletime", kDefaultIdleTime);
    lastActivity_ = platform::clock::tickCount();
    filePath_ = path.FullPath();
    platform::debugOutput("OV-Logfile=" + filePath_ + "\n");
}

void CVexaLogger::Write(int32_t level, std::string_view, std::string_view text, time_t time) {
    level = ClampTraceLevel(level);
    // Built in the thread's own buffer, which keeps its memory; Output copies it into the queue.
    thread_local std::string line;
    line.clear();
    AppendTraceTimeStamp(line, time);
    line += '"';
    line += name_;
    line += "\" ";
    line += CategoryWord(level);
    line += ' ';
    AppendQuoted(line, text);
    Output(level, line, time);
}

void CVexaLogger::Output(int32_t, const std::string& line, time_t) {
    bool wake = false;
    {
        std::lock_guard lock(queueMutex_);
        queue_.Push(line);
        // A writer that is busy looks at the event before it waits again.
        wake = writerWaiting_ && !dataEvent_;
        dataEvent_ = true;
    }
    if (wake) eventsChanged_.notify_one();
}

void CVexaLogger::WriterLoop() {
    std::unique_lock lock(queueMutex_);
    for (;;) {
        ++waitsStarted_;
        writerWaiting_ = true;
        writerIdle_.notify_all();
        platform::clock::waitFor(eventsChanged_, lock, kWriterTimeout,
                                 [this] { return dataEvent_ || stopEvent_; });
        writerWaiting_ = false;
        // The data event first, as a wait for several events reports the first one set.
        if (dataEvent_) {
            dataEvent_ = false;
            lock.unlock();
            WritePendingLines();
            lock.lock();
        } else if (stopEvent_) {
            stopEvent_ = false;
            return;
        } else {
            lock.unlock();
            CheckSizeWhenIdle();
            lock.lock();
        }
    }
}

// Takes all queued lines at once, oldest first: the queue lock is taken once per batch, not
// once per line, so callers seldom wait for it.
void CVexaLogger::WritePendingLines() {
    std::lock_guard fileLock(fileMutex_);
    for (;;) {
        inHand_.Clear(kSpareQueueBytes);
        {
            std::lock_guard lock(queueMutex_);
            queue_.Swap(inHand_);
        }
        if (inHand_.Empty()) return;
        for (size_t i = 0; i < inHand_.Size(); ++i) WriteLine(inHand_[i]);
        // Once per batch: the idle check only looks at the time of the last line.
        lastActivity_ = platform::clock::tickCount();
    }
}

// The caller holds fileMutex_. A file that cannot be written loses the line for the file only.
void CVexaLogger::WriteLine(std::string_view line) {
    fileText_.assign(line);
    fileText_ += '\n';
    AppendToTraceFile(filePath_, fileText_);
    platform::debugOutput(fileText_);
}

void CVexaLogger::CheckSizeWhenIdle() {
    std::lock_guard fileLock(fileMutex_);
    if (platform::clock::tickCount() - lastActivity_ <= idleTime_) return;
    CheckTraceFileSize(filePath_, minimumSize_, maximumSize_);
    lastActivity_ = platform::clock::tickCount();
}

uint64_t CVexaLogger::WaitForWriterIdle(uint64_t waitsSeen, std::chrono::milliseconds limit) {
    std::unique_lock lock(queueMutex_);
    bool idle = writerIdle_.wait_for(lock, limit, [&] {
        return writerWaiting_ && !dataEvent_ && queue_.Empty() && waitsStarted_ > waitsSeen;
    });
    return idle ? waitsStarted_ : 0;
}
