#include "platform/system/process.h"

#include <dirent.h>
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <thread>

#include "platform/system/tests/temp_folder.h"

namespace platform::system {
namespace {

using ::testing::ElementsAreArray;

struct SplitCase {
    const char* name;
    const char* line;
    std::vector<std::string> arguments;
};
// Shows the line of a case in test listings and failure messages.
void PrintTo(const SplitCase& splitCase, std::ostream* out) {
    *out << "[" << splitCase.line << "]";
}

class SplitCommandLineTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitCommandLineTest, SplitsAsWindowsDoes) {
    EXPECT_THAT(splitCommandLine(GetParam().line), ElementsAreArray(GetParam().arguments))
        << "line: " << GetParam().line;
}

const SplitCase kSplitCases[] = {
    {"Empty", "", {}},
    {"ProgramOnly", "prog", {"prog"}},
    {"BlanksBetween", "prog a  b", {"prog", "a", "b"}},
    {"TabsAndTrailingBlanks", "prog\t a\t\tb \t", {"prog", "a", "b"}},
    // The program name: backslashes and quotes inside an unquoted name are literal.
    {"BackslashesInName", R"(C:\dir\x.exe a)", {R"(C:\dir\x.exe)", "a"}},
    {"QuoteInUnquotedName", R"(a\"b c)", {R"(a\"b)", "c"}},
    {"QuotedNameEndingInBackslash", R"("C:\Program Files\x\" a)", {R"(C:\Program Files\x\)", "a"}},
    // A quoted name ends at its closing quote, even without a blank after it.
    {"QuotedNameWithoutBlankAfter", R"("a b"c d)", {"a b", "c", "d"}},
    {"QuotedNameWithoutEnd", R"("no end)", {"no end"}},
    {"LeadingBlanks", "  prog", {"", "prog"}},
    // Later arguments: quotes toggle, anywhere in the argument.
    {"QuotedArgument", R"(p "a b" c)", {"p", "a b", "c"}},
    {"QuotesInsideArgument", R"(p a"b c"d)", {"p", "ab cd"}},
    {"EmptyQuotedArgument", R"(p "" x)", {"p", "", "x"}},
    {"QuotedArgumentWithoutEnd", R"(p "open end)", {"p", "open end"}},
    // Backslashes.
    {"BackslashesNotBeforeQuote", R"(p a\\b\ c\)", {"p", R"(a\\b\)", R"(c\)"}},
    {"BackslashQuote", R"(p a\"b)", {"p", R"(a"b)"}},
    {"TwoBackslashesQuote", R"(p a\\"b c")", {"p", R"(a\b c)"}},
    {"ThreeBackslashesQuote", R"(p a\\\"b)", {"p", R"(a\"b)"}},
    {"FourBackslashesQuote", R"(p a\\\\"b c")", {"p", R"(a\\b c)"}},
    {"QuotedBackslashesBeforeClosingQuote", R"(p "C:\dir\\" x)", {"p", R"(C:\dir\)", "x"}},
    // Two quotes inside a quoted part give one; outside one they open and close.
    {"DoubledQuoteInsideQuotes", R"(p "a""b")", {"p", R"(a"b)"}},
    {"DoubledQuoteThenBlankInsideQuotes", R"(p "a"" b")", {"p", R"(a" b)"}},
    {"DoubledQuoteOutsideQuotes", R"(p a""b)", {"p", "ab"}},
    {"FourQuotes", R"(p """")", {"p", R"(")"}},
};

INSTANTIATE_TEST_SUITE_P(Cases, SplitCommandLineTest, ::testing::ValuesIn(kSplitCases),
                         [](const auto& info) { return std::string(info.param.name); });

class StartProcessTest : public ::testing::Test {
protected:
    // The file's text once it is there; nothing when it does not appear within a generous
    // bound (the bound only keeps a broken start from hanging the test).
    static std::optional<std::string> waitForFile(const std::string& path) {
        for (int round = 0; round < 2000; ++round) {
            if (std::filesystem::exists(path)) {
                std::ostringstream text;
                text << std::ifstream(path).rdbuf();
                return text.str();
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return std::nullopt;
    }

    // A command line for /bin/sh that runs `script` with its output in `file`; the file appears
    // complete at once. `script` is inside double quotes: a quote in it is written \".
    static std::string shellWriting(const std::string& file, const std::string& script,
                                    const std::string& moreArguments = "") {
        return "/bin/sh -c \"" + script + " > '" + file + ".part' && mv '" + file + ".part' '" +
               file + "'\"" + moreArguments;
    }

    // Processes whose parent is this one, zombies included.
    static int childCount() {
        int count = 0;
        const std::string self = std::to_string(getpid());
        for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
            std::ifstream statFile(entry.path() / "stat");
            std::string stat;
            if (!std::getline(statFile, stat)) continue;
            // "pid (name) state ppid ...": the name may hold blanks, so read after its ")".
            std::istringstream rest(stat.substr(stat.rfind(')') + 1));
            std::string state;
            std::string parent;
            rest >> state >> parent;
            if (parent == self) ++count;
        }
        return count;
    }

    testing::TempFolder temp;
};

TEST_F(StartProcessTest, StartsAProgramThatWritesAFile) {
    std::string output = temp / "out.txt";
    ASSERT_TRUE(startProcess(shellWriting(output, "echo started")));
    EXPECT_EQ(waitForFile(output), "started\n");
}

TEST_F(StartProcessTest, ArgumentsReachTheProgramUninterpreted) {
    std::string output = temp / "args.txt";
    // The outer line is never read by a shell: the blank, "$HOME", ";" and the quote arrive as
    // they are.
    std::string line =
        shellWriting(output, R"(printf '[%s]' \"$@\")", R"( sh "a b" $HOME;x c\"d "")");
    ASSERT_TRUE(startProcess(line));
    EXPECT_EQ(waitForFile(output), R"([a b][$HOME;x][c"d][])");
}

// A program whose folder holds a quote and a blank starts by its path as it is; the same path
// quoted into a command line would be split at the inner quote.
TEST_F(StartProcessTest, AProgramPathNeedsNoQuoting) {
    const std::filesystem::path folder = temp / "a \"quoted\" folder";
    std::filesystem::create_directories(folder);
    const std::string program = folder / "tool";
    const std::string output = temp / "tool.txt";
    std::ofstream(program) << "#!/bin/sh\necho \"$#:$1\" > '" << output << ".part' && mv '"
                           << output << ".part' '" << output << "'\n";
    ASSERT_EQ(chmod(program.c_str(), 0755), 0);
    EXPECT_FALSE(startProcess("\"" + program + "\""));
    ASSERT_TRUE(startProgram({program, "one arg"}));
    EXPECT_EQ(waitForFile(output), "1:one arg\n");
}

TEST_F(StartProcessTest, HonoursTheWorkingFolder) {
    ProcessOptions options;
    options.workingFolder = temp.path().string();
    ASSERT_TRUE(startProcess(shellWriting("here.txt", "pwd -P"), options));
    EXPECT_EQ(waitForFile(temp / "here.txt"),
              std::filesystem::canonical(temp.path()).string() + "\n");
}

TEST_F(StartProcessTest, FailsWithoutAStartableProgram) {
    std::string plainFile = temp / "data.txt";
    std::ofstream(plainFile) << "#!/bin/sh\n";
    ASSERT_EQ(chmod(plainFile.c_str(), 0644), 0);

    EXPECT_FALSE(startProcess(""));
    EXPECT_FALSE(startProcess("\"\" x"));
    EXPECT_FALSE(startProcess(temp / "missing"));
    EXPECT_FALSE(startProcess("dashport-no-such-program-anywhere"));
    EXPECT_FALSE(startProcess(plainFile));
    EXPECT_FALSE(startProcess(temp.path().string()));

    ProcessOptions missingFolder;
    missingFolder.workingFolder = temp / "missing";
    EXPECT_FALSE(startProcess("/bin/sh -c true", missingFolder));
}

TEST_F(StartProcessTest, DropsExeWhenOnlyTheNameWithoutItExists) {
    std::string tool = temp / "tool";
    std::ofstream(tool) << "#!/bin/sh\necho \"$1\" > \"$2.part\" && mv \"$2.part\" \"$2\"\n";
    ASSERT_EQ(chmod(tool.c_str(), 0755), 0);

    ASSERT_TRUE(startProcess(temp / "tool.exe" + " path " + (temp / "path.txt")));
    EXPECT_EQ(waitForFile(temp / "path.txt"), "path\n");
    ASSERT_TRUE(startProcess(temp / "tool.EXE" + " upper " + (temp / "upper.txt")));
    EXPECT_EQ(waitForFile(temp / "upper.txt"), "upper\n");

    // A bare name is searched on PATH, with and without the suffix.
    std::string output = temp / "bare.txt";
    std::string line = shellWriting(output, "echo bare");
    ASSERT_TRUE(startProcess("sh.exe" + line.substr(std::string("/bin/sh").size())));
    EXPECT_EQ(waitForFile(output), "bare\n");

    EXPECT_FALSE(startProcess(temp / "other.exe"));
}

TEST_F(StartProcessTest, NewProcessGroupOnRequest) {
    // Fields 1 and 5 of /proc/PID/stat: the process id and its process group.
    const std::string script = "cut -d' ' -f1,5 /proc/$$/stat";
    ASSERT_TRUE(startProcess(shellWriting(temp / "same.txt", script)));
    ProcessOptions options;
    options.newProcessGroup = true;
    ASSERT_TRUE(startProcess(shellWriting(temp / "new.txt", script), options));

    auto readIds = [](const std::optional<std::string>& text) {
        std::pair<pid_t, pid_t> ids{0, 0};
        if (text) std::istringstream(*text) >> ids.first >> ids.second;
        return ids;
    };
    auto same = readIds(waitForFile(temp / "same.txt"));
    auto created = readIds(waitForFile(temp / "new.txt"));
    EXPECT_EQ(same.second, getpgrp());
    EXPECT_NE(created.first, 0);
    EXPECT_EQ(created.second, created.first);
}

TEST_F(StartProcessTest, ChildGetsOnlyTheStandardDescriptorsAndCleanSignals) {
    // A descriptor without close-on-exec, high enough that the shell leaves it alone.
    int file = open(temp.path().c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(file, 0);
    int leaked = fcntl(file, F_DUPFD, 60);
    ASSERT_GE(leaked, 60);
    close(file);

    sigset_t usr1;
    sigset_t previousMask;
    sigemptyset(&usr1);
    sigaddset(&usr1, SIGUSR1);
    ASSERT_EQ(pthread_sigmask(SIG_BLOCK, &usr1, &previousMask), 0);
    struct sigaction ignore = {};
    struct sigaction previousAction = {};
    ignore.sa_handler = SIG_IGN;
    ASSERT_EQ(sigaction(SIGUSR2, &ignore, &previousAction), 0);

    // Both checks run in the shell itself (builtins, /proc/self): a helper program would see
    // the shell while it blocks every signal around starting that helper.
    std::string fds = temp / "fds.txt";
    std::string fdScript = "for n in 2 " + std::to_string(leaked) +
                           "; do if [ -e /proc/self/fd/$n ]; then echo $n; fi; done";
    bool started = startProcess(shellWriting(fds, fdScript));
    std::string signals = temp / "signals.txt";
    std::string signalScript =
        "while read key value; do case $key in SigBlk:|SigIgn:) echo $key $value;; esac; "
        "done < /proc/self/status";
    started = startProcess(shellWriting(signals, signalScript)) && started;

    pthread_sigmask(SIG_SETMASK, &previousMask, nullptr);
    sigaction(SIGUSR2, &previousAction, nullptr);
    close(leaked);

    ASSERT_TRUE(started);
    EXPECT_EQ(waitForFile(fds), "2\n");
    std::optional<std::string> masks = waitForFile(signals);
    ASSERT_TRUE(masks);
    // Neither SIGUSR1 (10) blocked nor SIGUSR2 (12) ignored: their bits, 0x200 and 0x800.
    std::istringstream lines(*masks);
    std::string name;
    unsigned long long bits = 0;
    int masksRead = 0;
    while (lines >> name >> std::hex >> bits) {
        ++masksRead;
        EXPECT_EQ(bits & 0xA00, 0u) << *masks;
    }
    EXPECT_EQ(masksRead, 2) << *masks;
}

TEST_F(StartProcessTest, LeavesNoZombie) {
    std::string output = temp / "done.txt";
    ASSERT_TRUE(startProcess(shellWriting(output, "echo done")));
    ASSERT_TRUE(waitForFile(output));
    int children = childCount();
    for (int round = 0; round < 2000 && children > 0; ++round) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        children = childCount();
    }
    EXPECT_EQ(children, 0);
}

TEST_F(StartProcessTest, RunProcessWaitsForTheProgramAndGivesItsStatusAndOutput) {
    const RunOptions files{temp / "out.txt", temp / "err.txt"};
    std::ofstream(files.outputFile) << "an older output, replaced";
    // Each argument arrives as it is: the blank, the quote and "$HOME" are never interpreted.
    EXPECT_EQ(runProcess({"/bin/sh", "-c", R"(printf '[%s]' "$@"; echo oops >&2; exit 3)", "sh",
                          "a b", "c\"d", "$HOME"},
                         files),
              3);
    EXPECT_EQ(waitForFile(files.outputFile), R"([a b][c"d][$HOME])");
    EXPECT_EQ(waitForFile(files.errorFile), "oops\n");
    EXPECT_EQ(childCount(), 0);
}

TEST_F(StartProcessTest, RunProcessIsMinusOneWithoutAProgramOrAnExit) {
    EXPECT_EQ(runProcess({}), -1);
    EXPECT_EQ(runProcess({temp / "missing"}), -1);
    EXPECT_EQ(runProcess({"/bin/sh", "-c", "kill -9 $$"}), -1);
    EXPECT_EQ(runProcess({"/bin/sh", "-c", "exit 0"}), 0);
}

}  // namespace
}  // namespace platform::system
