#pragma once
// Runs dashport-kernel --script on a root of the test's own and captures what it prints.

#include <string>
#include <vector>

struct KernelRun {
    int status = -1;
    std::string out;
    std::string err;
};

// `root` is created when missing; extra options go before --script.
KernelRun RunKernel(const std::string& root, const std::string& script,
                    const std::vector<std::string>& options = {});
// A fresh, empty root folder for one test; it is removed when the test program ends.
std::string FreshRoot(const std::string& name);
std::string ReadFile(const std::string& path);

// One command of a transcript with what it printed.
struct Step {
    std::string command;
    std::string output;
};
// The transcript cut into its commands.
std::vector<Step> Steps(const std::string& transcript);

// What the n-th run (from 1) of `command` printed in a transcript, its echo left out;
// "(not run)" when it did not run that often.
std::string NthOutputOf(const std::string& transcript, const std::string& command, int n);
inline std::string OutputOf(const std::string& transcript, const std::string& command) {
    return NthOutputOf(transcript, command, 1);
}
