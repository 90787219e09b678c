#pragma once
// Runs dashport-kernel --script on a root of the test's own and captures what it prints.

#include <string>

struct KernelRun {
    int status = -1;
    std::string out;
    std::string err;
};

// `root` is created when missing; extra options go before --script.
KernelRun RunKernel(const std::string& root, const std::string& script,
                    const std::string& options = "");
// A fresh, empty root folder for one test.
std::string FreshRoot(const std::string& name);
std::string ReadFile(const std::string& path);
