#pragma once
// From a resource script to the bytes of a resource table.

#include <cstdint>
#include <string>
#include <vector>

#include "tools/rc/diagnostic.h"

namespace rc {

struct CompileOptions {
    // Folders searched, in order, for includes and pictures that are not beside the file that
    // names them (the -I folders of rc).
    std::vector<std::string> searchFolders;
};

struct Compilation {
    std::vector<uint8_t> table;
    std::vector<std::string> inputs;  // the script, the files it includes, its pictures
};

// Compiles the script at `path`; it, its includes and its pictures are read with `reader`.
bool compileScript(const std::string& path, const CompileOptions& options, const FileReader& reader,
                   Compilation& out, Diagnostic& error);
// The same for a script whose text is at hand; `path` names it in messages and is the folder
// its includes and pictures are relative to.
bool compileText(const std::string& path, std::string text, const CompileOptions& options,
                 const FileReader& reader, Compilation& out, Diagnostic& error);

}  // namespace rc
