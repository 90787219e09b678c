/*
 * Runs the dashport-kernel program on a script and captures what it prints, then splits the
 * transcript into steps. RunKernel writes the script into the root, runs the kernel with --root
 * and --script and reads its output and errors back from files in the root, so the root must
 * already exist; FreshRoot makes it. All roots live in one temporary folder per test process,
 * which a function-local static removes when the program ends. Steps cuts a transcript at its "> "
 * echo lines, and NthOutputOf picks one step's output from it.
 */
#include "tests/scenarios/kernel_run.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>
#include <vector>

#include "platform/system/process.h"

namespace fs = std::filesystem;

// Read in binary mode, so the kernel's bytes, line ends included, come back unchanged.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

namespace {

// Every root of this test program lives in one folder, which goes when the program ends.
class ScenarioRoots {
public:
    // The error_code form reports failure in error instead of throwing while the program ends.
    ~ScenarioRoots() {
        std::error_code error;
        fs::remove_all(folder_, error);
    }
    const fs::path& folder() const { return folder_; }

private:
    // The process id keeps the folders of test programs running at the same time apart.
    fs::path folder_ =
        fs::temp_directory_path() / ("dashport-scenario-" + std::to_string(getpid()));
};

ScenarioRoots& scenarioRoots() {
    // Made on first use and destroyed at program exit, which removes the whole folder.
    static ScenarioRoots roots;
    return roots;
}

}  // namespace

std::string FreshRoot(const std::string& name) {
    fs::path root = scenarioRoots().folder() / name;
    // Clears what an earlier call with the same name left, so the root always starts empty.
    fs::remove_all(root);
    fs::create_directories(root);
    return root.string();
}

KernelRun RunKernel(const std::string& root, const std::string& script,
                    const std::vector<std::string>& options) {
    const char* build = std::getenv("DASHPORT_BUILD_DIR");
    // Without DASHPORT_BUILD_DIR the path is relative to the working directory.
    const std::string kernel = std::string(build ? build : "build") + "/bin/dashport-kernel";
    const std::string scriptFile = root + "/script.txt";
    std::ofstream(scriptFile) << script;
    // Started as the product starts programs: the arguments one by one, no shell.
    std::vector<std::string> arguments = {kernel, "--root", root};
    arguments.insert(arguments.end(), options.begin(), options.end());
    arguments.insert(arguments.end(), {"--script", scriptFile});
    // Standard output and error go to out.txt and err.txt in the root, which each run overwrites.
    const platform::system::RunOptions files{root + "/out.txt", root + "/err.txt"};
    KernelRun run;
    run.status = platform::system::runProcess(arguments, files);
    run.out = ReadFile(files.outputFile);
    run.err = ReadFile(files.errorFile);
    return run;
}

std::vector<Step> Steps(const std::string& transcript) {
    std::vector<Step> steps;
    size_t at = 0;
    while (at < transcript.size()) {
        const size_t eol = transcript.find('\n', at);
        const std::string line = transcript.substr(at, eol - at);
        // A last line without a newline is still taken, and the loop then ends.
        at = eol == std::string::npos ? transcript.size() : eol + 1;
        // Each echo line "> cmd" opens a step named "cmd". Any other line is added to the open
        // step's output; lines before the first echo are dropped.
        if (line.rfind("> ", 0) == 0)
            steps.push_back({line.substr(2), ""});
        else if (!steps.empty())
            steps.back().output += line + "\n";
    }
    return steps;
}

std::string NthOutputOf(const std::string& transcript, const std::string& command, int n) {
    for (const Step& step : Steps(transcript))
        if (step.command == command && --n == 0) return step.output;
    return "(not run)";
}
