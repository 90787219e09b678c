#pragma once
// Starting programs. A command line is split into arguments by the Windows rules and handed to
// the program directly, never to a shell, so nothing in it is interpreted.

#include <string>
#include <string_view>
#include <vector>

namespace platform::system {

// Splits a command line as Windows does for a program's arguments:
// - the program name (first argument) runs to the first blank or tab, or, when it starts with a
//   double quote, to the next double quote; backslashes in it are literal;
// - later arguments are separated by blanks and tabs outside quotes; a double quote toggles
//   quoting; 2n backslashes before a quote give n backslashes and the quote toggles, 2n+1 give
//   n backslashes and a literal quote; other backslashes are literal; "" inside a quoted part
//   gives a literal quote.
// An empty line gives no arguments.
std::vector<std::string> splitCommandLine(std::string_view line);

struct ProcessOptions {
    std::string workingFolder;  // empty: the caller's
    bool newProcessGroup = false;
};

// Starts the command line as a new process and returns whether it was created: false when the
// program is missing or not executable, or the working folder cannot be entered.
// A program name with a "/" is taken as a path (relative to the caller's folder, not the working
// folder, as on Windows); a bare name is searched on PATH. A name ending in ".exe" that does not
// exist is tried again without ".exe". The child keeps descriptors 0, 1 and 2 only, starts with
// no blocked signals and every signal at its default action, and is reaped when it ends.
bool startProcess(std::string_view commandLine, const ProcessOptions& options = {});

// Starts a program with arguments already apart (the program's path or name first), by the same
// rules as startProcess; for paths that no command line should have to quote.
bool startProgram(std::vector<std::string> arguments, const ProcessOptions& options = {});

struct RunOptions {
    std::string outputFile;  // the program's output; empty: the caller's
    std::string errorFile;   // its error output; empty: the caller's
};

// Runs a program to its end, started as startProcess starts one but with its arguments given one
// by one (the first names the program), and returns its exit status: -1 when it could not be
// started or was ended by a signal. The output files are created or emptied.
int runProcess(const std::vector<std::string>& arguments, const RunOptions& options = {});

}  // namespace platform::system
