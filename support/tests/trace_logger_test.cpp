/*
 * Tests the installed trace logger from trace call to file. Each test runs under a fresh TempRoot,
 * the UTC time zone, a virtual clock and a capture of debugger output, then writes lines through
 * TraceChannel, Trace or the logger's Write and reads back the trace file and the captured output.
 * Settings go into a machine registry key, and every test sets them before InstallLogger. The
 * writer runs on its own thread, so tests wait with WaitForWriterIdle or WaitForCaptured before
 * reading, and HoldTraceFile blocks that thread through the file mutex.
 */
#include "support/trace_logger.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <sstream>
#include <thread>
#include <vector>

#include "platform/registry/registry.h"
#include "platform/system/clock.h"
#include "platform/system/debug_output.h"
#include "support/format_string.h"
#include "support/settings_key.h"
#include "support/tests/temp_root.h"
#include "support/trace_channel.h"
#include "support/trace_file.h"

namespace fs = std::filesystem;
namespace registry = platform::registry;
using namespace std::chrono_literals;

// 2024-03-05 14:07:09 UTC.
constexpr platform::FileTime kKnownUtc = 133541212290000000;
// Bound for every wait on the writer thread and on captured output, so a stuck writer fails the
// test instead of hanging it.
constexpr auto kWriterLimit = 10s;

// Friend of CVexaLogger: the tests reach its file lock through the fixture.
class CVexaLoggerTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* tz = std::getenv("TZ");
        savedTz_ = tz ? std::optional<std::string>(tz) : std::nullopt;
        // The expected stamps are UTC, so local time is forced to UTC and tzset applies it;
        // TearDown restores the saved value or removes the variable.
        setenv("TZ", "UTC", 1);
        tzset();
        ResetTraceSettings();
        // Starts the virtual clock at kKnownUtc so stamps are fixed; the tests move it only
        // through clock::advance.
        platform::clock::useVirtual(1000, kKnownUtc);
        // Debugger lines may come from the writer thread, hence the mutex and the notification
        // that WaitForCaptured waits on.
        platform::setDebugOutputCapture([this](std::string_view text) {
            std::lock_guard lock(capturedMutex_);
            captured_.emplace_back(text);
            capturedChanged_.notify_all();
        });
    }

    void TearDown() override {
        // The logger is removed and deleted before the capture and the clock are reset, so its
        // shutdown lines still reach this fixture's capture.
        RemoveTraceLogger().reset();
        platform::setDebugOutputCapture(nullptr);
        platform::clock::useReal();
        ResetTraceSettings();
        if (savedTz_) {
            setenv("TZ", savedTz_->c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }

    void SetDword(const char* name, uint32_t value) {
        SetValue(name, registry::Value::dword(value));
    }
    void SetString(const char* name, const std::string& value) {
        SetValue(name, registry::Value::string(value));
    }
    void SetValue(const char* name, const registry::Value& value) {
        registry::Key key;
        // ASSERT in a void helper returns only from the helper; the calling test goes on after a
        // failure.
        ASSERT_EQ(registry::createKey(registry::Root::LocalMachine, kBaseSuiteKey, key),
                  registry::Status::Ok);
        ASSERT_EQ(registry::setValue(key, name, value), registry::Status::Ok);
    }

    // A configured logger, installed as the component installs it.
    CVexaLogger& InstallLogger() {
        // The first argument appears quoted in every file line, as the expected lines of the tests
        // show.
        auto logger = std::make_unique<CVexaLogger>("Oberfläche", "Tamsuite");
        CVexaLogger& installed = *logger;
        // Returned as a reference because the slot owns the logger; it stays valid only until the
        // logger is removed or replaced.
        InstallTraceLogger(std::move(logger));
        return installed;
    }

    static void WaitUntilWritten(CVexaLogger& logger) {
        // A zero return means the time limit passed; a non-zero value can be handed to the next
        // wait, as LargeFileIsCutAfterTheIdleTime does.
        ASSERT_NE(logger.WaitForWriterIdle(0, kWriterLimit), 0u) << "writer did not finish";
    }

    static std::unique_lock<std::mutex> HoldTraceFile(CVexaLogger& logger) {
        // Reaching the private fileMutex_ is why the fixture must be a friend of the logger.
        return std::unique_lock(logger.fileMutex_);
    }

    static std::string ReadFile(const std::string& path) {
        std::ifstream file(path, std::ios::binary);
        std::ostringstream content;
        content << file.rdbuf();
        return content.str();
    }

    static std::vector<std::string> Lines(const std::string& text) {
        std::vector<std::string> lines;
        std::istringstream stream(text);
        // getline drops the line feeds, so Lines("a\nb\n") gives {"a", "b"} with no trailing empty
        // line.
        for (std::string line; std::getline(stream, line);) lines.push_back(line);
        return lines;
    }

    std::vector<std::string> Captured() {
        std::lock_guard lock(capturedMutex_);
        return captured_;
    }

    bool WaitForCaptured(const std::string& text) {
        std::unique_lock lock(capturedMutex_);
        return capturedChanged_.wait_for(lock, kWriterLimit, [&] {
            return std::find(captured_.begin(), captured_.end(), text) != captured_.end();
        });
    }

    std::string TraceFilePath() const {
        // The special folder lies below the TempRoot; the first test checks the logger's own path
        // against this one.
        return platform::specialFolder(35) + "Orvanto/Orvanto_Software_5/Tamsuite/log/Tamsuite.trc";
    }

    // Every special folder and registry key lives below this root, so each test starts with no
    // trace file and no settings and leaves none behind.
    TempRoot root_;

private:
    std::optional<std::string> savedTz_;
    std::mutex capturedMutex_;
    std::condition_variable capturedChanged_;
    std::vector<std::string> captured_;
};

namespace {

TEST_F(CVexaLoggerTest, ChannelLinesHaveTheExactFormat) {
    // Setting 3 maps to trace level 13, which channel lines need (see
    // LevelSettingMapsToTheTraceLevel).
    SetDword("tracelevel", 3);
    CVexaLogger& logger = InstallLogger();
    EXPECT_EQ(logger.TraceFilePath(), TraceFilePath());

    TraceChannel("DBG_OVAPPS", "OV application %s version %s", "Mail", "5.0");
    // The expected line shows the double quotes turned into single quotes and the line feed into a
    // space, since the whole message is quoted in the file.
    TraceChannel("GUIDP_MAIN", "say %s", "\"hi\"\nbye");
    TraceChannel("DBG_UP_APPADMIN", "%d", 7);
    // A channel name longer than the 20-character column is not cut, only followed by one space.
    TraceChannel("A_CHANNEL_OF_MANY_LETTERS", "long");
    WaitUntilWritten(logger);

    const std::string stamped = R"(2024-03-05 14:07:09 "Oberfläche" TRACE_DEVELOP )";
    const std::vector<std::string> expected = {
        stamped + R"("(DBG_OVAPPS)         OV application Mail version 5.0")",
        stamped + R"("(GUIDP_MAIN)         say 'hi' bye")",
        stamped + R"("(DBG_UP_APPADMIN)    7")",
        stamped + R"("(A_CHANNEL_OF_MANY_LETTERS) long")",
    };
    EXPECT_EQ(ReadFile(TraceFilePath()),
              expected[0] + "\n" + expected[1] + "\n" + expected[2] + "\n" + expected[3] + "\n");
    std::vector<std::string> captured = Captured();
    // The first debugger line is the trace file's path, sent before any traced line.
    EXPECT_EQ(captured.front(), "OV-Logfile=" + TraceFilePath() + "\n");
    for (const auto& line : expected) {
        EXPECT_NE(std::find(captured.begin(), captured.end(), line + "\n"), captured.end()) << line;
    }
}

TEST_F(CVexaLoggerTest, LongMessagesAreCutWhereFormatStringCuts) {
    SetDword("tracelevel", 3);
    CVexaLogger& logger = InstallLogger();
    const std::string channel(30, 'C');
    // 3000 characters exceed FormatMessage's first buffer; 50000 is long enough to be cut at
    // kFormatStringLimit.
    const std::string messages[] = {std::string(3000, 'm'), std::string(50000, 'm')};
    for (const auto& message : messages) TraceChannel(channel.c_str(), "%s", message.c_str());
    WaitUntilWritten(logger);

    std::vector<std::string> lines = Lines(ReadFile(TraceFilePath()));
    ASSERT_EQ(lines.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        std::string name = FormatString("(%s)", channel.c_str());
        // FormatString applies the same cut to the expected text, so the expectation follows
        // kFormatStringLimit.
        std::string text = FormatString("%-20s %s", name.c_str(), messages[i].c_str());
        EXPECT_TRUE(lines[i].ends_with(" TRACE_DEVELOP \"" + text + "\""));
    }
    // 15 covers "TRACE_DEVELOP" with the space and quote after it, and 1 the closing quote: the
    // quoted text is exactly kFormatStringLimit characters long.
    EXPECT_EQ(lines[1].size(), lines[1].find("TRACE_DEVELOP") + 15 + kFormatStringLimit + 1);
}

TEST_F(CVexaLoggerTest, CategoryWordFollowsTheClampedLevel) {
    // No tracelevel is set and Write is called directly, so the level filter is bypassed and only
    // the category word is tested.
    CVexaLogger& logger = InstallLogger();
    // In these cases levels up to 3 (negative ones included) give TRACE_HOTLINE, 4 gives TRACE_QS
    // padded to the same width, and 5 and above TRACE_DEVELOP.
    const std::pair<int32_t, const char*> cases[] = {
        {-4, "TRACE_HOTLINE"}, {0, "TRACE_HOTLINE"},  {3, "TRACE_HOTLINE"},  {4, "TRACE_QS     "},
        {5, "TRACE_DEVELOP"},  {13, "TRACE_DEVELOP"}, {99, "TRACE_DEVELOP"},
    };
    // Time 0 stamps the Unix epoch in UTC; the module argument does not appear in the file line.
    for (const auto& [level, category] : cases) logger.Write(level, "unused", "text", 0);
    WaitUntilWritten(logger);

    std::vector<std::string> lines = Lines(ReadFile(TraceFilePath()));
    ASSERT_EQ(lines.size(), std::size(cases));
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i], std::string("1970-01-01 00:00:00 \"Oberfläche\" ") + cases[i].second +
                                " \"text\"");
    }
}

TEST_F(CVexaLoggerTest, LevelSettingMapsToTheTraceLevel) {
    struct Case {
        std::optional<uint32_t> setting;
        int32_t level;
    } cases[] = {{std::nullopt, 3}, {1, 3}, {2, 4}, {3, 13}, {0, 3}, {4, 3}};
    for (const auto& [setting, level] : cases) {
        // Values stay in the registry from case to case, so the missing setting is tested only in
        // the first case, while the registry is still empty.
        if (setting) SetDword("tracelevel", *setting);
        CVexaLogger& logger = InstallLogger();
        EXPECT_EQ(TraceLevel(), level) << "setting " << setting.value_or(-1);

        TraceChannel("GUIDP_MAIN", "channel line");
        Trace(kTraceLevelUser1, "GUIDP", "user line");
        WaitUntilWritten(logger);
        std::string content = ReadFile(TraceFilePath());
        // Channel lines need level 13; the user line at level 4 needs 4 or more.
        EXPECT_EQ(content.find("channel line") != std::string::npos, level == 13) << level;
        EXPECT_EQ(content.find("user line") != std::string::npos, level >= 4) << level;

        // Each case installs a fresh logger, so the old one and its file are removed first.
        RemoveTraceLogger().reset();
        fs::remove(TraceFilePath());
    }
}

TEST_F(CVexaLoggerTest, MaskEnablesExactlyTheNamedChannels) {
    // Masks are split at commas only: with a space after the comma, " DBG_OVAPPS" is enabled
    // instead of "DBG_OVAPPS". An empty mask enables every channel.
    struct Case {
        std::string masks;
        std::vector<std::string> written;
    } cases[] = {
        {"GUIDP_MAIN,DBG_OVAPPS", {"GUIDP_MAIN", "DBG_OVAPPS"}},
        {"GUIDP_MAIN, DBG_OVAPPS", {"GUIDP_MAIN", " DBG_OVAPPS"}},
        {"DBG_OVAPPS", {"DBG_OVAPPS"}},
        {"", {"GUIDP_MAIN", "DBG_OVAPPS", " DBG_OVAPPS", "DBG_UP_APPADMIN"}},
    };
    SetDword("tracelevel", 3);
    for (const auto& [masks, written] : cases) {
        // The mask only grows, so it is cleared between cases; this also resets the level, and the
        // next logger raises it again from the stored tracelevel 3.
        ResetTraceSettings();
        SetString("tracemasks", masks);
        CVexaLogger& logger = InstallLogger();
        for (const char* channel : {"GUIDP_MAIN", "DBG_OVAPPS", " DBG_OVAPPS", "DBG_UP_APPADMIN"}) {
            TraceChannel(channel, "on %s", channel);
        }
        WaitUntilWritten(logger);

        std::vector<std::string> expected;
        for (const auto& channel : written) expected.push_back("on " + channel + "\"");
        std::vector<std::string> seen;
        for (const auto& line : Lines(ReadFile(TraceFilePath()))) {
            // Keeps the text from "on" to the closing quote, which names the channel as it was
            // given.
            seen.push_back(line.substr(line.find(" on ") + 1));
        }
        EXPECT_EQ(seen, expected) << "masks \"" << masks << "\"";

        RemoveTraceLogger().reset();
        fs::remove(TraceFilePath());
    }
}

TEST_F(CVexaLoggerTest, LargeFileIsCutAfterTheIdleTime) {
    struct Case {
        std::optional<uint32_t> minimum, maximum, idleTime;
        size_t fileSize;
        int cutAtTimeOut;  // 0: never
    } cases[] = {
        // 5 and 10 seconds of quiet are not more than the default idle time.
        {std::nullopt, std::nullopt, std::nullopt, 600000, 3},
        {std::nullopt, 0, std::nullopt, 600000, 0},
        {1000, 5000, 4999, 5000, 1},
    };
    for (const auto& [minimum, maximum, idleTime, fileSize, cutAtTimeOut] : cases) {
        if (minimum) SetDword("tracefilemin", *minimum);
        if (maximum) SetDword("tracefilemax", *maximum);
        if (idleTime) SetDword("tracefiletime", *idleTime);
        CVexaLogger& logger = InstallLogger();

        // Lines of changing length, so that the cut point depends on where the lines end.
        std::string content;
        for (int i = 0; content.size() < fileSize; ++i) {
            content += "line " + std::to_string(i) + " " + std::string(i % 97, 'x') + "\n";
        }
        content.resize(fileSize);
        // The file is written behind the logger's back; only the writer's size check during idle
        // time can cut it.
        std::ofstream(TraceFilePath(), std::ios::binary) << content;
        // With the default minimum the cut keeps what follows the first line feed at or after
        // 100000 bytes before the end, e.g. a 600000-byte file keeps the lines after offset
        // 500000.
        const size_t kept = fileSize - minimum.value_or(100000);
        const std::string cut = content.substr(content.find('\n', kept) + 1);

        // Each wait starts from the previous return value, and a zero return fails the test as a
        // time-out.
        uint64_t waits = logger.WaitForWriterIdle(0, kWriterLimit);
        for (int timeOut = 1; timeOut <= 3; ++timeOut) {
            // Each advance is 5 seconds; in the first case the cut comes only at the third, after
            // 15 seconds of quiet.
            platform::clock::advance(5000);
            waits = logger.WaitForWriterIdle(waits, kWriterLimit);
            ASSERT_NE(waits, 0u);
            // Maximum 0 never cuts; with idle time 4999 the first 5-second step already cuts.
            bool isCut = cutAtTimeOut != 0 && timeOut >= cutAtTimeOut;
            EXPECT_EQ(ReadFile(TraceFilePath()), isCut ? cut : content)
                << "size " << fileSize << ", time-out " << timeOut;
        }
        auto folder = fs::path(TraceFilePath()).parent_path();
        // Only the trace file may remain: the moved copy beside it is gone after a cut, and none
        // is made without one.
        EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1)
            << "the moved file is deleted";

        RemoveTraceLogger().reset();
        fs::remove(TraceFilePath());
    }
}

TEST_F(CVexaLoggerTest, CutKeepsTheOldContentWhenTheMinimumIsLargerThanTheFile) {
    CVexaLogger& logger = InstallLogger();
    std::ofstream(TraceFilePath()) << "one\ntwo\n";
    // With a minimum above the file size the seek before the start fails, so the cut returns false
    // after the move: the old content stays in the moved file and the new trace file is left
    // empty.
    EXPECT_FALSE(CutTraceFile(logger.TraceFilePath(), 100000));

    std::vector<std::string> kept;
    for (const auto& entry : fs::directory_iterator(fs::path(TraceFilePath()).parent_path())) {
        if (entry.path() != TraceFilePath()) kept.push_back(ReadFile(entry.path()));
    }
    EXPECT_EQ(kept, std::vector<std::string>{"one\ntwo\n"});
    EXPECT_EQ(ReadFile(TraceFilePath()), "");
}

TEST_F(CVexaLoggerTest, LinesStillQueuedAreWrittenBeforeTheThreadStops) {
    SetDword("tracelevel", 3);
    CVexaLogger& logger = InstallLogger();
    // Lets the writer go idle before the file is held.
    WaitUntilWritten(logger);
    std::thread shutdown;
    {
        // The writer cannot take a line while the file is held, so all three stay queued.
        auto fileHeld = HoldTraceFile(logger);
        for (int i = 1; i <= 3; ++i) TraceChannel("GUIDP_MAIN", "pending %d", i);
        // Shutdown runs on its own thread because it blocks until the queue is written, which
        // needs the file this thread holds.
        shutdown = std::thread(ShutdownTraceLogger);
        // The count is reported while the file is still held, so it shows that all three lines
        // were queued.
        ASSERT_TRUE(WaitForCaptured("CVexaLogger::Writing 3 pending messages\n"));
    }
    shutdown.join();

    std::vector<std::string> lines = Lines(ReadFile(TraceFilePath()));
    ASSERT_EQ(lines.size(), 3u);
    std::vector<std::string> expected = {"Exit OV-Logger...",
                                         "CVexaLogger::Writing 3 pending messages\n"};
    for (int i = 1; i <= 3; ++i) {
        EXPECT_TRUE(lines[i - 1].ends_with("pending " + std::to_string(i) + "\"")) << lines[i - 1];
        expected.push_back(lines[i - 1] + "\n");
    }
    for (const char* text :
         {"CVexaLogger::Try to terminate thread\n", "Done\n", "CVexaLogger::Close handles\n",
          "CVexaLogger::DeleteCriticalSection\n", "CVexaLogger::Destructor done\n", "complete\n"}) {
        expected.push_back(text);
    }
    std::vector<std::string> captured = Captured();
    captured.erase(captured.begin());  // the trace file's path
    EXPECT_EQ(captured, expected);

    // The logger is gone, so this line is dropped; Captured() still includes the path line erased
    // above, hence the one extra.
    TraceChannel("GUIDP_MAIN", "after shutdown");
    EXPECT_EQ(Captured().size(), expected.size() + 1) << "traces after shutdown are dropped";
}

TEST_F(CVexaLoggerTest, UnwritableFileStillReachesTheDebugger) {
    SetDword("tracelevel", 3);
    CVexaLogger& logger = InstallLogger();
    fs::create_directory(TraceFilePath());  // the file's name is taken by a folder
    TraceChannel("GUIDP_MAIN", "kept for the debugger");
    WaitUntilWritten(logger);

    std::vector<std::string> captured = Captured();
    ASSERT_FALSE(captured.empty());
    // The line still reaches the debugger although the file cannot be opened, and the folder is
    // left in place.
    EXPECT_TRUE(captured.back().ends_with("kept for the debugger\"\n")) << captured.back();
    EXPECT_TRUE(fs::is_directory(TraceFilePath()));
}

TEST_F(CVexaLoggerTest, PlainLoggerSendsLevelNamesToTheDebugger) {
    // The plain TraceLogger writes no file: each line goes to debugger output with the time, the
    // module and the level name.
    InstallTraceLogger(std::make_unique<TraceLogger>());
    const std::pair<int32_t, const char*> cases[] = {
        {-1, "NO "},   {0, "NO "},     {1, "ERR"},  {2, "WRN"},  {3, "INF"},
        {4, "USER_1"}, {12, "USER_9"}, {13, "DBG"}, {14, "DBG"},
    };
    // Level 13 lets every case up to 13 through; 14 is above it and TraceV drops it.
    SetTraceLevel(kTraceLevelDebug);
    for (const auto& [level, name] : cases) Trace(level, "GUIDP", "level %d", level);
    EnableAllTraceChannels();
    TraceChannel("GUIDP_MAIN", "hello");

    std::vector<std::string> expected;
    for (const auto& [level, name] : cases) {
        // A level above 13 is above every TraceLevel, so it is dropped.
        if (level <= kTraceLevelDebug) {
            expected.push_back("14:07:09 GUIDP: " + std::string(name) + ": level " +
                               std::to_string(level) + "\n");
        }
    }
    // Channel lines carry the module "NO MODULE" and level DBG, as TraceChannelV passes them.
    expected.push_back("14:07:09 NO MODULE: DBG: (GUIDP_MAIN)         hello\n");
    EXPECT_EQ(Captured(), expected);
}

TEST_F(CVexaLoggerTest, NothingIsTracedWithoutALogger) {
    // Level and channels allow everything, so the empty capture shows that the missing logger
    // alone drops the lines.
    SetTraceLevel(kTraceLevelDebug);
    EnableAllTraceChannels();
    TraceChannel("GUIDP_MAIN", "dropped");
    Trace(kTraceLevelInfo, "GUIDP", "dropped");
    EXPECT_TRUE(Captured().empty());
}

}  // namespace
