// dashport-rc as the build runs it: exit status, messages on standard error, the files it
// writes, and --list.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/system/tests/temp_folder.h"
#include "tools/rc/tests/memory_files.h"

namespace rc {
namespace {

namespace fs = std::filesystem;

// The result of one run: status stays -1 unless the child was spawned and exited normally, and out
// and err hold everything it wrote to standard output and standard error.
struct Outcome {
    int status = -1;
    std::string out;
    std::string err;
};

// Reads the whole file as bytes; a file that cannot be opened reads as an empty string.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The temporary stream is flushed and closed at the end of the statement, so the file is complete
// before the program reads it.
void writeFile(const fs::path& path, const std::string& content) {
    std::ofstream(path, std::ios::binary) << content;
}

// Empty when DASHPORT_BUILD_DIR is unset, which SetUp treats as a run outside CTest.
std::string buildDir() {
    const char* build = std::getenv("DASHPORT_BUILD_DIR");
    return build ? build : "";
}

// Each test gets its own TempFolder, which holds its scripts, its outputs and the captured streams
// of every run in that test.
class CommandLine : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(buildDir().empty()) << "run through CTest"; }

    // Spawns the built dashport-rc with `args`, waits for it to end, and returns its exit status
    // and what it printed; the program path is put in front as argv[0].
    Outcome run(std::vector<std::string> args) {
        std::string program = buildDir() + "/bin/dashport-rc";
        args.insert(args.begin(), program);
        std::vector<char*> argv;
        // The pointers point into `args`, a copy owned by this call, so they stay valid for the
        // whole spawn; the list ends in a null pointer as exec-style calls require.
        for (auto& arg : args) argv.push_back(arg.data());
        argv.push_back(nullptr);
        std::string out = folder / "stdout", err = folder / "stderr";
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // Descriptors 1 and 2 of the child go to files in the folder, truncated so a second run in
        // the same test does not see the first run's output.
        posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0600);
        posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0600);
        pid_t pid = 0;
        Outcome result;
        if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ) == 0) {
            int status = 0;
            waitpid(pid, &status, 0);
            // A child ended by a signal reports -1, which no test expects, so a crash shows as a
            // wrong status.
            result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        posix_spawn_file_actions_destroy(&actions);
        result.out = readFile(out);
        result.err = readFile(err);
        return result;
    }

    platform::testing::TempFolder folder;
};

// Three failures: a parse error on the script's fourth line, a missing picture on its first, and a
// script that cannot be opened, whose message has no line; each exits 1 and writes nothing to
// standard output.
TEST_F(CommandLine, ErrorsGoToStandardErrorWithFileAndLineAndExitStatus1) {
    std::string script = folder / "bad.rc";
    writeFile(script, "STRINGTABLE\nBEGIN\n  1 \"ok\"\n  2 unquoted\nEND\n");
    Outcome result = run({script, "-o", folder / "out.cpp"});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, script + ":4: expected a text in quotes, found 'unquoted'\n");
    EXPECT_EQ(result.out, "");
    EXPECT_FALSE(fs::exists(folder / "out.cpp"));

    writeFile(script, "1 BITMAP \"pictures/gone.bmp\"\n");
    result = run({script, "-o", folder / "out.cpp"});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(
        result.err,
        script + ":1: cannot open picture file 'pictures/gone.bmp': No such file or directory\n");

    result = run({folder / "missing.rc", "-o", folder / "out.cpp"});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, folder / "missing.rc" + ": cannot open: No such file or directory\n");
}

// The picture is not beside the script, so it can only be found through -I; the table goes next to
// the -o output with the suffix .bin (good.cpp gives good.bin).
TEST_F(CommandLine, WritesTheTableItsEmbeddingAndTheDepfile) {
    fs::create_directories(folder.path() / "pics");
    writeFile(folder / "pics/a.bmp", testing::bmpFile(1, 0xFF0000));
    writeFile(folder / "ids.h", "#define IDB_A 5\n");
    std::string script = folder / "good.rc";
    writeFile(script, "#include \"ids.h\"\nIDB_A BITMAP \"a.bmp\"\n");
    Outcome result = run(
        {script, "-o", folder / "good.cpp", "-I", folder / "pics", "--depfile", folder / "good.d"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(readFile(folder / "good.bin").substr(0, 4), "DPRT");
    std::string source = readFile(folder / "good.cpp");
    // The embedding refers to the table by the path it was written to and gives its size in bytes.
    EXPECT_NE(source.find(".incbin \"" + folder / "good.bin" + "\""), std::string::npos);
    EXPECT_NE(source.find("DashportResourcesSize = " +
                          std::to_string(fs::file_size(folder / "good.bin")) + ";"),
              std::string::npos);
    // The depfile names the output, then each input in the order it was read (script, included
    // header, picture), joined by a backslash, a newline and two spaces.
    EXPECT_EQ(readFile(folder / "good.d"), folder / "good.cpp" + ": \\\n  " + script + " \\\n  " +
                                               folder / "ids.h" + " \\\n  " +
                                               folder / "pics/a.bmp" + "\n");
}

// Each output line is split on whitespace into kind, identifier and a third number; names keep
// their quotes, and exactly sixteen rows must appear.
TEST_F(CommandLine, ListsWhatALibraryHolds) {
    Outcome result = run({"--list", buildDir() + "/lib/fixture_resources.so"});
    ASSERT_EQ(result.status, 0) << result.err;
    std::istringstream lines(result.out);
    std::vector<std::vector<std::string>> rows;
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        rows.emplace_back();
        for (std::string word; words >> word;) rows.back().push_back(word);
    }
    ASSERT_EQ(rows.size(), 16u);
    EXPECT_EQ(rows[0], (std::vector<std::string>{"BITMAP", "242", "64"}));
    EXPECT_EQ(rows[3], (std::vector<std::string>{"BITMAP", "\"TOP_DOWN\"", "56"}));
    EXPECT_EQ(rows[4], (std::vector<std::string>{"ICON_IMAGE", "1", "88"}));
    EXPECT_EQ(rows[10], (std::vector<std::string>{"STRING", "1", "56"}));
    EXPECT_EQ(rows[15], (std::vector<std::string>{"ICON", "\"CHECK\"", "34"}));

    // A library without a table and a path that does not exist both exit 1, each with its own
    // message.
    result = run({"--list", buildDir() + "/lib/fixture_attach_ok.so"});
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find("holds no resource table"), std::string::npos) << result.err;
    result = run({"--list", folder / "none.so"});
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find("cannot load"), std::string::npos) << result.err;
}

TEST_F(CommandLine, BadArgumentsShowTheUsage) {
    // No arguments, no -o, -o without a file, an unknown option and --list without a library;
    // rfind(..., 0) == 0 checks that standard error starts with the usage.
    for (const auto& args : std::vector<std::vector<std::string>>{
             {}, {"a.rc"}, {"a.rc", "-o"}, {"a.rc", "-o", "b.cpp", "--what"}, {"--list"}}) {
        Outcome result = run(args);
        EXPECT_EQ(result.status, 2);
        EXPECT_EQ(result.err.rfind("usage: dashport-rc", 0), 0u) << result.err;
    }
}

}  // namespace
}  // namespace rc
