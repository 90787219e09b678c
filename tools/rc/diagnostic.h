#pragma once
// Where a script went wrong: "FILE:LINE: message".

#include <functional>
#include <string>
#include <vector>

namespace rc {

struct Diagnostic {
    std::string file;
    int line = 0;  // 0 when the message concerns the file as a whole
    std::string message;

    std::string text() const {
        return line > 0 ? file + ":" + std::to_string(line) + ": " + message
                        : file + ": " + message;
    }
};

// A place in the sources: an index into the compiler's list of file names, and a line.
struct Location {
    int file = 0;
    int line = 0;
};

// The names of the files of one compilation; tokens refer to them by index.
class SourceFiles {
public:
    int add(std::string name) {
        names_.push_back(std::move(name));
        return static_cast<int>(names_.size()) - 1;
    }
    const std::string& name(int index) const { return names_.at(index); }

private:
    std::vector<std::string> names_;
};

// Reads a whole file (scripts, headers and pictures alike); false with the reason in `error`.
// Tests and the fuzz target hand in files from memory.
using FileReader =
    std::function<bool(const std::string& path, std::string& content, std::string& error)>;
FileReader diskReader();

}  // namespace rc
