#pragma once
// Scripted mode: one command per line, "#" starts a comment, arguments are split as a shell
// splits words. Each command line is echoed as "> LINE", results follow in the transcript.

#include <istream>
#include <string>
#include <vector>

#include "platform/user/types.h"

class Kernel;

// Splits a line into words; false with a reason for an unterminated quote or escape.
bool SplitWords(const std::string& line, std::vector<std::string>& words, std::string& error);

// Runs a script against the kernel. Returns the process exit status: 0 when the script ran,
// 2 for a malformed line (reported on standard error as "NAME:LINE: reason").
int RunScript(Kernel& kernel, std::istream& script, const std::string& scriptName);
// The innermost modal dialog that the running script is answering; 0 when none is open.
HWND CurrentDialog();
