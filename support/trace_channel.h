#pragma once
// The process-wide trace: a level, a channel mask and the installed logger. Lines on named
// channels have level 13 and pass when the level allows it and the channel is enabled; the
// installed logger formats them. Any thread may trace; the settings and the installed logger
// change only when the component object is created and released.

#include <cstdarg>
#include <cstdint>
#include <ctime>
#include <memory>
#include <string>
#include <string_view>

class TraceLogger;

// Levels: 0 "NO ", 1 "ERR", 2 "WRN", 3 "INF", 4 to 12 "USER_1" to "USER_9", 13 "DBG".
constexpr int32_t kTraceLevelNone = 0;
constexpr int32_t kTraceLevelInfo = 3;
constexpr int32_t kTraceLevelUser1 = 4;
constexpr int32_t kTraceLevelDebug = 13;

// A level below 0 counts as 0, one above 13 as 13.
int32_t ClampTraceLevel(int32_t level);
// The level's name as lines show it, e.g. "DBG".
std::string_view TraceLevelName(int32_t level);

// The highest level that is written; 3 until a logger is configured.
int32_t TraceLevel();
void SetTraceLevel(int32_t level);

// The strftime format of the lines' time stamps, "%X" until a configured logger sets its own;
// null writes no time stamp. The format must outlive its use (a literal).
const char* TraceTimeFormat();
void SetTraceTimeFormat(const char* format);
// Appends the stamp of `time` (seconds since 1970, local time) and one space, when a format is
// set.
void AppendTraceTimeStamp(std::string& line, time_t time);

// The channel mask only grows: names are added (compared byte for byte) or every channel is
// enabled at once.
void AddTraceChannel(std::string_view channel);
void EnableAllTraceChannels();

// Puts `logger` in the process-wide slot and returns the one it replaces.
std::unique_ptr<TraceLogger> InstallTraceLogger(std::unique_ptr<TraceLogger> logger);
// Takes the logger out of the slot; from now on traces are dropped. Returns once no other
// thread is still writing through it, so the caller may delete it.
std::unique_ptr<TraceLogger> RemoveTraceLogger();
// The component's shutdown: removes the logger, then deletes it between the debugger lines
// "Exit OV-Logger..." and "complete\n".
void ShutdownTraceLogger();

// Back to the state of a freshly loaded library (level 3, no channels, time format "%X"); the
// installed logger stays. For tests: the component itself never clears the mask.
void ResetTraceSettings();

// The current time in seconds since 1970, from the platform clock.
time_t TraceNow();

// A line on a named channel, at level 13: the text is "(channel)" padded to 20 characters, a
// space and the formatted message.
void TraceChannel(const char* channel, const char* format, ...)
    __attribute__((format(printf, 2, 3)));
void TraceChannelV(const char* channel, const char* format, va_list arguments)
    __attribute__((format(printf, 2, 0)));

// A line at a level of its own, written when the level is not above TraceLevel().
void Trace(int32_t level, const char* module, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
void TraceV(int32_t level, const char* module, const char* format, va_list arguments)
    __attribute__((format(printf, 3, 0)));
