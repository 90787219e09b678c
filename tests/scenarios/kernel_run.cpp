#include "tests/scenarios/kernel_run.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace fs = std::filesystem;

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string FreshRoot(const std::string& name) {
    fs::path root = fs::temp_directory_path() / ("dashport-scenario-" + std::to_string(getpid()) + "-" + name);
    fs::remove_all(root);
    fs::create_directories(root);
    return root.string();
}

KernelRun RunKernel(const std::string& root, const std::string& script, const std::string& options) {
    const char* build = std::getenv("DASHPORT_BUILD_DIR");
    const std::string kernel = std::string(build ? build : "build") + "/bin/dashport-kernel";
    const std::string scriptFile = root + "/script.txt", outFile = root + "/out.txt",
                      errFile = root + "/err.txt";
    std::ofstream(scriptFile) << script;
    const std::string command = "'" + kernel + "' --root '" + root + "' " + options + " --script '" +
                                scriptFile + "' >'" + outFile + "' 2>'" + errFile + "'";
    KernelRun run;
    int raw = std::system(command.c_str());
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.out = ReadFile(outFile);
    run.err = ReadFile(errFile);
    return run;
}

std::vector<Step> Steps(const std::string& transcript) {
    std::vector<Step> steps;
    size_t at = 0;
    while (at < transcript.size()) {
        const size_t eol = transcript.find('\n', at);
        const std::string line = transcript.substr(at, eol - at);
        at = eol == std::string::npos ? transcript.size() : eol + 1;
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
