// What a trace costs: the caller's price per channel line (formatting and queueing) and the
// writer's throughput, for CVexaLogger and for spdlog's asynchronous logger as the peer. The
// summary at the end prints both and their ratio; the goal is a caller that pays no more than
// spdlog's.
//
// Caller runs put their files in memory (/dev/shm), where the writer is fastest and competes
// hardest with the caller for the queue. Writer runs go to memory and to the disk's temporary
// folder: CVexaLogger commits every line (fsync), spdlog only flushes its stream.
// DASHPORT_BENCH_MEMORY_DIR and DASHPORT_BENCH_DISK_DIR move them.

#include <benchmark/benchmark.h>
#include <spdlog/async.h>
#include <spdlog/async_logger.h>
#include <spdlog/sinks/basic_file_sink.h>
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "platform/registry/registry.h"
#include "platform/system/roots.h"
#include "support/settings_key.h"
#include "support/trace_channel.h"
#include "support/trace_logger.h"

namespace fs = std::filesystem;
namespace registry = platform::registry;

namespace {

constexpr int64_t kCallerLines = 100000;
constexpr int kRepetitions = 5;
constexpr int64_t kWriterLinesInMemory = 20000;
constexpr int64_t kWriterLinesOnDisk = 500;
enum Place { kMemory = 0, kDisk = 1 };

fs::path BaseFolder(Place place) {
    const char* variable =
        place == kMemory ? "DASHPORT_BENCH_MEMORY_DIR" : "DASHPORT_BENCH_DISK_DIR";
    if (const char* chosen = std::getenv(variable)) return chosen;
    if (place == kMemory && fs::is_directory("/dev/shm")) return "/dev/shm";
    return fs::temp_directory_path();
}

// A fresh platform root below the place's folder, with every channel traced.
class BenchRoot {
public:
    explicit BenchRoot(Place place) {
        std::string pattern = (BaseFolder(place) / "dashport-bench-XXXXXX").string();
        if (mkdtemp(pattern.data())) path_ = pattern;
        platform::setRoot(path_);
        registry::Key key;
        registry::createKey(registry::Root::LocalMachine, kBaseSuiteKey, key);
        registry::setValue(key, "tracelevel", registry::Value::dword(3));
    }
    ~BenchRoot() {
        platform::setRoot({});
        std::error_code error;
        if (!path_.empty()) fs::remove_all(path_, error);
    }
    BenchRoot(const BenchRoot&) = delete;
    BenchRoot& operator=(const BenchRoot&) = delete;

    std::string File(const char* name) const { return (path_ / name).string(); }

private:
    fs::path path_;
};

void InstallVexaLogger() {
    InstallTraceLogger(std::make_unique<CVexaLogger>("Oberfläche", "Tamsuite"));
}

// The same text spdlog's caller formats: the channel padded to 20 characters and the message.
void TraceOneLine(int64_t i) {
    TraceChannel("GUIDP_MAIN", "Access Profile item added %s = %d", "Standard",
                 static_cast<int>(i));
}

struct SpdlogPeer {
    std::shared_ptr<spdlog::details::thread_pool> pool;
    std::shared_ptr<spdlog::async_logger> logger;

    // A queue that holds every line, so that the caller never waits for the worker.
    SpdlogPeer(const std::string& file, size_t queueSize) {
        pool = std::make_shared<spdlog::details::thread_pool>(queueSize, 1);
        auto sink = std::make_shared<spdlog::sinks::basic_file_sink_mt>(file, true);
        logger = std::make_shared<spdlog::async_logger>("Oberfläche", sink, pool,
                                                        spdlog::async_overflow_policy::block);
        logger->set_pattern("%Y-%m-%d %H:%M:%S \"%n\" TRACE_DEVELOP \"%v\"");
        logger->set_level(spdlog::level::trace);
        logger->flush_on(spdlog::level::trace);
    }
    void Log(int64_t i) {
        logger->debug("{:<20} Access Profile item added {} = {}", "(GUIDP_MAIN)", "Standard", i);
    }
    // Returns once the worker has written every queued line.
    void Shutdown() {
        logger.reset();
        pool.reset();
    }
};

void BM_Caller_CVexaLogger(benchmark::State& state) {
    BenchRoot root(kMemory);
    InstallVexaLogger();
    int64_t i = 0;
    for (auto _ : state) TraceOneLine(i++);
    state.SetItemsProcessed(state.iterations());
    RemoveTraceLogger().reset();
}

void BM_Caller_Spdlog(benchmark::State& state) {
    BenchRoot root(kMemory);
    SpdlogPeer peer(root.File("spdlog.log"), static_cast<size_t>(kCallerLines) + 1024);
    int64_t i = 0;
    for (auto _ : state) peer.Log(i++);
    state.SetItemsProcessed(state.iterations());
    peer.Shutdown();
}

int64_t WriterLines(const benchmark::State& state) {
    return state.range(0) == kMemory ? kWriterLinesInMemory : kWriterLinesOnDisk;
}

// From the first line queued until the logger is gone and every line is in the file.
void BM_Writer_CVexaLogger(benchmark::State& state) {
    const int64_t lines = WriterLines(state);
    for (auto _ : state) {
        BenchRoot root(static_cast<Place>(state.range(0)));
        InstallVexaLogger();
        auto start = std::chrono::steady_clock::now();
        for (int64_t i = 0; i < lines; ++i) TraceOneLine(i);
        RemoveTraceLogger().reset();
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    state.SetItemsProcessed(state.iterations() * lines);
}

void BM_Writer_Spdlog(benchmark::State& state) {
    const int64_t lines = WriterLines(state);
    for (auto _ : state) {
        BenchRoot root(static_cast<Place>(state.range(0)));
        SpdlogPeer peer(root.File("spdlog.log"), static_cast<size_t>(lines) + 1024);
        auto start = std::chrono::steady_clock::now();
        for (int64_t i = 0; i < lines; ++i) peer.Log(i);
        peer.Shutdown();
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    state.SetItemsProcessed(state.iterations() * lines);
}

BENCHMARK(BM_Caller_CVexaLogger)->Iterations(kCallerLines)->Repetitions(kRepetitions);
BENCHMARK(BM_Caller_Spdlog)->Iterations(kCallerLines)->Repetitions(kRepetitions);
BENCHMARK(BM_Writer_CVexaLogger)
    ->Arg(kMemory)
    ->Arg(kDisk)
    ->Iterations(1)
    ->Repetitions(3)
    ->UseManualTime();
BENCHMARK(BM_Writer_Spdlog)
    ->Arg(kMemory)
    ->Arg(kDisk)
    ->Iterations(1)
    ->Repetitions(3)
    ->UseManualTime();

// Keeps the medians for the summary while the console shows every run.
class SummaryReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
                const auto& name = run.run_name;
                medians_[name.function_name + (name.args.empty() ? "" : "/" + name.args)] = run;
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void PrintSummary() const {
        std::printf("\nSummary (medians)\n");
        PrintRatio("caller, ns per line", "BM_Caller_CVexaLogger", "BM_Caller_Spdlog", false);
        PrintRatio("writer in memory, lines per second", "BM_Writer_CVexaLogger/0",
                   "BM_Writer_Spdlog/0", true);
        PrintRatio("writer on disk, lines per second", "BM_Writer_CVexaLogger/1",
                   "BM_Writer_Spdlog/1", true);
        std::printf("memory folder %s, disk folder %s\n", BaseFolder(kMemory).c_str(),
                    BaseFolder(kDisk).c_str());
    }

private:
    double Value(const std::string& name, bool perSecond) const {
        auto found = medians_.find(name);
        if (found == medians_.end()) return 0;
        const Run& run = found->second;
        if (perSecond) {
            auto items = run.counters.find("items_per_second");
            return items == run.counters.end() ? 0 : static_cast<double>(items->second);
        }
        return run.GetAdjustedRealTime();
    }

    void PrintRatio(const char* what, const std::string& ours, const std::string& peer,
                    bool perSecond) const {
        double a = Value(ours, perSecond);
        double b = Value(peer, perSecond);
        if (a == 0 || b == 0) return;  // filtered out
        std::printf("%-36s CVexaLogger %12.1f   spdlog %12.1f   CVexaLogger/spdlog %.3g\n", what, a,
                    b, a / b);
    }

    std::map<std::string, Run> medians_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintSummary();
    benchmark::Shutdown();
    return 0;
}
