// dashport-rc: compiles a resource script into the table of a resource-only library, and lists
// what a built library holds.
//
//   dashport-rc SCRIPT.rc -o OUT.cpp [-I FOLDER]... [--depfile FILE]
//       writes the table to OUT.bin and OUT.cpp, which embeds it; includes and pictures not
//       beside the file that names them are looked for in the -I folders; the depfile names the
//       script, its includes and its pictures, for the build to redo the library when one
//       changes
//   dashport-rc --list LIBRARY.so
//       one line a resource: kind, number or "NAME", size in bytes

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/resources/formats.h"
#include "platform/resources/resource_table.h"
#include "platform/system/library.h"
#include "tools/rc/compiler.h"
#include "tools/rc/table_writer.h"

namespace {

namespace fs = std::filesystem;
namespace res = platform::resources;

constexpr const char* kUsage =
    "usage: dashport-rc SCRIPT.rc -o OUT.cpp [-I FOLDER]... [--depfile FILE]\n"
    "       dashport-rc --list LIBRARY.so\n";

int usage() {
    std::fputs(kUsage, stderr);
    return 2;
}

bool writeFile(const std::string& path, const void* data, size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
    out.close();
    if (!out) std::fprintf(stderr, "%s: cannot write: %s\n", path.c_str(), std::strerror(errno));
    return static_cast<bool>(out);
}

// Make's escaping of a file name in a rule.
std::string makeEscaped(const std::string& path) {
    std::string escaped;
    for (char c : path) {
        if (c == ' ' || c == '#') escaped += '\\';
        if (c == '$') escaped += '$';
        escaped += c;
    }
    return escaped;
}

std::string depfileText(const std::string& output, const std::vector<std::string>& inputs) {
    std::string text = makeEscaped(fs::absolute(output).string()) + ":";
    for (const auto& input : inputs) text += " \\\n  " + makeEscaped(fs::absolute(input).string());
    return text + "\n";
}

int compile(const std::string& script, const rc::CompileOptions& options, const std::string& output,
            const std::string& depfile) {
    if (output.find('\n') != std::string::npos) return usage();
    rc::Compilation compilation;
    rc::Diagnostic error;
    if (!rc::compileScript(script, options, rc::diskReader(), compilation, error)) {
        std::fprintf(stderr, "%s\n", error.text().c_str());
        return 1;
    }
    std::string tablePath = fs::path(output).replace_extension(".bin").string();
    std::string source =
        rc::embeddingSource(fs::absolute(tablePath).string(), compilation.table.size(), script);
    bool written = writeFile(tablePath, compilation.table.data(), compilation.table.size()) &&
                   writeFile(output, source.data(), source.size());
    if (written && !depfile.empty()) {
        std::string text = depfileText(output, compilation.inputs);
        written = writeFile(depfile, text.data(), text.size());
    }
    return written ? 0 : 1;
}

int list(std::string path) {
    // A bare name means the file here, not a search of the library path.
    if (path.find('/') == std::string::npos && fs::exists(path)) path = "./" + path;
    std::string error;
    platform::Library library = platform::Library::load(path, &error);
    if (!library.isLoaded()) {
        std::fprintf(stderr, "%s: cannot load: %s\n", path.c_str(), error.c_str());
        return 1;
    }
    auto* data = static_cast<const uint8_t*>(library.symbol(res::format::kDataSymbol));
    auto* size = static_cast<const uint64_t*>(library.symbol(res::format::kSizeSymbol));
    if (!data || !size) {
        std::fprintf(stderr, "%s: holds no resource table\n", path.c_str());
        return 1;
    }
    auto table = res::ResourceTable::fromBytes({data, static_cast<size_t>(*size)});
    if (!table) {
        std::fprintf(stderr, "%s: the resource table is damaged\n", path.c_str());
        return 1;
    }
    for (const auto& info : table->list()) {
        std::printf("%-12s %-24s %zu\n", rc::kindName(info.type).c_str(),
                    info.id.describe().c_str(), info.size);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 2 && args[0] == "--list") return list(args[1]);
    std::string script, output, depfile;
    rc::CompileOptions options;
    for (size_t i = 0; i < args.size(); ++i) {
        bool hasValue = i + 1 < args.size();
        if (args[i] == "-o" && hasValue) {
            output = args[++i];
        } else if (args[i] == "-I" && hasValue) {
            options.searchFolders.push_back(args[++i]);
        } else if (args[i] == "--depfile" && hasValue) {
            depfile = args[++i];
        } else if (script.empty() && !args[i].starts_with("-")) {
            script = args[i];
        } else {
            return usage();
        }
    }
    if (script.empty() || output.empty()) return usage();
    return compile(script, options, output, depfile);
}
