/*
 * Holds the process-wide trace settings and the installed logger in one function-local static, and
 * turns Trace and TraceChannel calls into texts handed to the logger's Write. A call first checks
 * the atomic level without a lock, then takes the shared lock to read the channel mask and the
 * logger, formats the message (in a buffer of the thread's own when it fits) and calls Write while
 * still holding the lock. Installing, removing, adding channels and resetting take the lock
 * exclusively, so RemoveTraceLogger waits for writes in flight.
 */
#include "support/trace_channel.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <functional>
#include <mutex>
#include <set>
#include <shared_mutex>

#include "platform/system/clock.h"
#include "platform/system/debug_output.h"
#include "support/format_string.h"
#include "support/trace_logger.h"

namespace {

// Indexed by the clamped level 0 to 13, so 4 maps to "USER_1" and 12 to "USER_9".
constexpr std::string_view kLevelNames[] = {"NO ",    "ERR",    "WRN",    "INF",    "USER_1",
                                            "USER_2", "USER_3", "USER_4", "USER_5", "USER_6",
                                            "USER_7", "USER_8", "USER_9", "DBG"};
constexpr const char* kDefaultTimeFormat = "%X";
// Seconds from the FILETIME epoch to the Unix epoch; TraceNow subtracts it.
constexpr int64_t kUnixEpochInFileTimeSeconds = 11644473600;
constexpr uint64_t kFileTimeIntervalsPerSecond = 10000000;
constexpr size_t kTimeStampCapacity = 256;  // at most 255 characters and the zero
constexpr size_t kFirstFormatTry = 2048;    // FormatString's first buffer
constexpr size_t kChannelWidth = 20;

// The level and the flags are read on every trace without a lock; the mask and the logger are
// read under a shared lock, so that removing the logger waits for the threads still using it.
struct TraceState {
    std::atomic<int32_t> level{kTraceLevelInfo};
    std::atomic<const char*> timeFormat{kDefaultTimeFormat};
    std::atomic<bool> allChannels{false};
    std::shared_mutex mutex;
    std::set<std::string, std::less<>> channels;
    std::unique_ptr<TraceLogger> logger;
};

// A function-local static exists from its first use, whatever the order in which globals are
// constructed.
TraceState& State() {
    static TraceState state;
    return state;
}

bool ChannelPasses(const TraceState& state, std::string_view channel) {
    return state.allChannels.load(std::memory_order_relaxed) || state.channels.contains(channel);
}

// The message as FormatString formats it. Most messages fit FormatString's first try, which
// is made here in a buffer of the thread's own: a caller then allocates nothing for it.
std::string_view FormatMessage(const char* format, va_list arguments, std::string& longMessage) {
    if (!format) return {};
    thread_local char buffer[kFirstFormatTry + 1];
    va_list copy;
    va_copy(copy, arguments);
    // vsnprintf consumes the copy, leaving `arguments` intact for the second try in FormatStringV.
    int needed = std::vsnprintf(buffer, sizeof buffer, format, copy);
    va_end(copy);
    if (needed < 0) return {};
    // `needed` counts characters without the zero, so a 2048-character message still fits the
    // 2049-byte buffer.
    if (static_cast<size_t>(needed) <= kFirstFormatTry)
        return {buffer, static_cast<size_t>(needed)};
    // Longer messages are formatted again by FormatStringV, which cuts at kFormatStringLimit; the
    // view then points into the caller's longMessage, which must outlive it.
    longMessage = FormatStringV(format, arguments);
    return longMessage;
}

// FormatString("%-20s %s", FormatString("(%s)", channel), message), cut where FormatString
// cuts, built in place.
void ComposeChannelText(std::string& text, std::string_view channel, std::string_view message) {
    text.assign(1, '(');
    text += channel;
    text += ')';
    // Cutting the name first matches the inner FormatString; e.g. "DBG_OVAPPS" gives 12
    // characters, padded to 20, so the message starts after 21 characters.
    if (text.size() > kFormatStringLimit) text.resize(kFormatStringLimit);
    if (text.size() < kChannelWidth) text.resize(kChannelWidth, ' ');
    text += ' ';
    text += message;
    if (text.size() > kFormatStringLimit) text.resize(kFormatStringLimit);
}

}  // namespace

int32_t ClampTraceLevel(int32_t level) {
    return std::clamp(level, kTraceLevelNone, kTraceLevelDebug);
}

std::string_view TraceLevelName(int32_t level) { return kLevelNames[ClampTraceLevel(level)]; }

int32_t TraceLevel() { return State().level.load(std::memory_order_relaxed); }

void SetTraceLevel(int32_t level) { State().level.store(level, std::memory_order_relaxed); }

const char* TraceTimeFormat() { return State().timeFormat.load(std::memory_order_acquire); }

void SetTraceTimeFormat(const char* format) {
    State().timeFormat.store(format, std::memory_order_release);
}

void AppendTraceTimeStamp(std::string& line, time_t time) {
    const char* format = TraceTimeFormat();
    if (!format) return;
    // Lines come in bursts within one second: each thread formats a second only once.
    thread_local time_t cachedTime = -1;
    thread_local const char* cachedFormat = nullptr;
    thread_local char cachedStamp[kTimeStampCapacity] = {};
    thread_local size_t cachedLength = 0;
    // Comparing the format pointer as well means a changed format applies to the next line even
    // within the same second.
    if (time != cachedTime || format != cachedFormat) {
        tm local{};
        localtime_r(&time, &local);
        // A stamp that does not fit stays empty, as strftime reports it.
        cachedLength = strftime(cachedStamp, sizeof cachedStamp, format, &local);
        cachedTime = time;
        cachedFormat = format;
    }
    line.append(cachedStamp, cachedLength);
    line += ' ';
}

void AddTraceChannel(std::string_view channel) {
    TraceState& state = State();
    std::unique_lock lock(state.mutex);
    state.channels.emplace(channel);
}

void EnableAllTraceChannels() { State().allChannels.store(true, std::memory_order_relaxed); }

std::unique_ptr<TraceLogger> InstallTraceLogger(std::unique_ptr<TraceLogger> logger) {
    TraceState& state = State();
    std::unique_lock lock(state.mutex);
    // The swap leaves the replaced logger in `logger`; the caller receives it and decides when it
    // is deleted.
    std::swap(state.logger, logger);
    return logger;
}

std::unique_ptr<TraceLogger> RemoveTraceLogger() {
    TraceState& state = State();
    std::unique_lock lock(state.mutex);
    // The exclusive lock waits until no thread holds the shared lock, so no Write is still running
    // on the returned logger.
    return std::move(state.logger);
}

void ShutdownTraceLogger() {
    std::unique_ptr<TraceLogger> logger = RemoveTraceLogger();
    platform::debugOutput("Exit OV-Logger...");
    // Deleting after removal and outside the lock lets the logger's destructor send its own
    // debugger lines between the two messages.
    logger.reset();
    platform::debugOutput("complete\n");
}

void ResetTraceSettings() {
    TraceState& state = State();
    std::unique_lock lock(state.mutex);
    state.level = kTraceLevelInfo;
    state.timeFormat = kDefaultTimeFormat;
    state.allChannels = false;
    state.channels.clear();
}

time_t TraceNow() {
    // nowUtc counts 100-nanosecond intervals; e.g. 116444736000000000 intervals give 11644473600
    // seconds and thus time 0.
    auto seconds = static_cast<int64_t>(platform::clock::nowUtc() / kFileTimeIntervalsPerSecond);
    return static_cast<time_t>(seconds - kUnixEpochInFileTimeSeconds);
}

void TraceChannel(const char* channel, const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    TraceChannelV(channel, format, arguments);
    va_end(arguments);
}

void TraceChannelV(const char* channel, const char* format, va_list arguments) {
    TraceState& state = State();
    // Channel lines are level 13, so they pass only when the level is 13 or more; this check skips
    // the lock and the formatting.
    if (state.level.load(std::memory_order_relaxed) < kTraceLevelDebug) return;
    if (!channel) channel = "";
    std::shared_lock lock(state.mutex);
    if (!state.logger || !ChannelPasses(state, channel)) return;
    std::string longMessage;
    std::string_view message = FormatMessage(format, arguments, longMessage);
    // Kept per thread so its capacity survives between calls; Write runs while the shared lock is
    // still held.
    thread_local std::string text;
    ComposeChannelText(text, channel, message);
    state.logger->Write(kTraceLevelDebug, "NO MODULE", text, TraceNow());
}

void Trace(int32_t level, const char* module, const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    TraceV(level, module, format, arguments);
    va_end(arguments);
}

void TraceV(int32_t level, const char* module, const char* format, va_list arguments) {
    TraceState& state = State();
    // The level is not clamped here: a level above 13 passes only when the set level is higher
    // still, and a negative level passes whenever the set level is not lower.
    if (level > state.level.load(std::memory_order_relaxed)) return;
    std::shared_lock lock(state.mutex);
    if (!state.logger) return;
    std::string longMessage;
    std::string_view message = FormatMessage(format, arguments, longMessage);
    state.logger->Write(level, module ? module : "", message, TraceNow());
}
