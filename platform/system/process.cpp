#include "platform/system/process.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <system_error>
#include <thread>

extern char** environ;

namespace platform::system {
namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// The program name: quoted up to the next quote, else up to the first blank. Returns the
// position after it.
size_t takeProgramName(std::string_view line, std::string& name) {
    if (line.front() == '"') {
        size_t close = line.find('"', 1);
        if (close == std::string_view::npos) {
            name = line.substr(1);
            return line.size();
        }
        name = line.substr(1, close - 1);
        return close + 1;
    }
    size_t end = 0;
    while (end < line.size() && !isBlank(line[end])) ++end;
    name = line.substr(0, end);
    return end;
}

// One later argument starting at `pos`. Returns the position after it.
size_t takeArgument(std::string_view line, size_t pos, std::string& argument) {
    bool quoted = false;
    while (pos < line.size()) {
        char c = line[pos];
        if (isBlank(c) && !quoted) break;
        if (c == '\\') {
            size_t count = 0;
            for (; pos < line.size() && line[pos] == '\\'; ++pos) ++count;
            bool beforeQuote = pos < line.size() && line[pos] == '"';
            argument.append(beforeQuote ? count / 2 : count, '\\');
            if (beforeQuote && count % 2 == 1) {
                argument += '"';
                ++pos;
            }
            // After an even run the quote is handled as any other quote.
            continue;
        }
        if (c == '"') {
            if (quoted && pos + 1 < line.size() && line[pos + 1] == '"') {
                argument += '"';
                pos += 2;
            } else {
                quoted = !quoted;
                ++pos;
            }
            continue;
        }
        argument += c;
        ++pos;
    }
    return pos;
}

bool exists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

bool isDirectory(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// The name without a final ".exe" (any case); empty when it has none.
std::string withoutExe(const std::string& name) {
    constexpr std::string_view suffix = ".exe";
    if (name.size() <= suffix.size()) return {};
    std::string_view tail = std::string_view(name).substr(name.size() - suffix.size());
    for (size_t i = 0; i < suffix.size(); ++i) {
        if ((tail[i] | 0x20) != suffix[i]) return {};
    }
    return name.substr(0, name.size() - suffix.size());
}

// The spawn attributes and file actions, released when done.
class SpawnSetup {
public:
    SpawnSetup() {
        attributesReady_ = posix_spawnattr_init(&attributes_) == 0;
        actionsReady_ = posix_spawn_file_actions_init(&actions_) == 0;
    }
    ~SpawnSetup() {
        if (attributesReady_) posix_spawnattr_destroy(&attributes_);
        if (actionsReady_) posix_spawn_file_actions_destroy(&actions_);
    }
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;

    bool configure(const ProcessOptions& options) {
        if (!attributesReady_ || !actionsReady_) return false;
        // The caller may block or ignore signals (GTK ignores SIGPIPE); the child starts clean.
        sigset_t noSignals;
        sigset_t allSignals;
        sigemptyset(&noSignals);
        sigfillset(&allSignals);
        short flags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
        if (options.newProcessGroup) flags |= POSIX_SPAWN_SETPGROUP;
        bool ready = posix_spawnattr_setsigmask(&attributes_, &noSignals) == 0 &&
                     posix_spawnattr_setsigdefault(&attributes_, &allSignals) == 0 &&
                     posix_spawnattr_setpgroup(&attributes_, 0) == 0 &&
                     posix_spawnattr_setflags(&attributes_, flags) == 0;
        // No inherited handles: whatever this process has open beyond the standard three,
        // with or without close-on-exec, is closed in the child.
        ready = ready && posix_spawn_file_actions_addclosefrom_np(&actions_, 3) == 0;
        if (ready && !options.workingFolder.empty()) {
            ready =
                posix_spawn_file_actions_addchdir_np(&actions_, options.workingFolder.c_str()) == 0;
        }
        return ready;
    }

    // The descriptor goes to the file, created or emptied; an empty name keeps the caller's.
    bool redirect(int fd, const std::string& file) {
        return file.empty() ||
               posix_spawn_file_actions_addopen(&actions_, fd, file.c_str(),
                                                O_WRONLY | O_CREAT | O_TRUNC, 0644) == 0;
    }

    // Returns 0 or the error number.
    int spawn(const std::vector<std::string>& arguments, bool searchPath, pid_t& pid) const {
        std::vector<char*> argv;
        for (const std::string& argument : arguments) {
            argv.push_back(const_cast<char*>(argument.c_str()));
        }
        argv.push_back(nullptr);
        const char* program = arguments.front().c_str();
        return searchPath
                   ? posix_spawnp(&pid, program, &actions_, &attributes_, argv.data(), environ)
                   : posix_spawn(&pid, program, &actions_, &attributes_, argv.data(), environ);
    }

private:
    posix_spawnattr_t attributes_;
    posix_spawn_file_actions_t actions_;
    bool attributesReady_ = false;
    bool actionsReady_ = false;
};

// A path is resolved here, before the child changes folder: relative to the caller's folder,
// and without ".exe" when only that name exists.
std::string resolvePath(const std::string& path) {
    std::string program = path;
    std::string bare = withoutExe(path);
    if (!exists(path) && !bare.empty() && exists(bare)) program = bare;
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(program, error);
    return error ? program : absolute.string();
}

// Returns 0 or the error number. A bare name is searched on PATH (posix_spawnp); a name with a
// "/" is started as that path (posix_spawn).
int spawnProgram(std::vector<std::string> arguments, const SpawnSetup& setup, pid_t& pid) {
    if (arguments.front().find('/') != std::string::npos) {
        arguments.front() = resolvePath(arguments.front());
        return setup.spawn(arguments, false, pid);
    }
    int error = setup.spawn(arguments, true, pid);
    std::string bare = withoutExe(arguments.front());
    if (error == ENOENT && !bare.empty()) {
        arguments.front() = bare;
        error = setup.spawn(arguments, true, pid);
    }
    return error;
}

// Waits for the child in the background so that it leaves no zombie.
void reapWhenEnded(pid_t pid) {
    try {
        std::thread([pid] {
            int status = 0;
            while (waitpid(pid, &status, 0) == -1 && errno == EINTR) {
            }
        }).detach();
    } catch (const std::system_error&) {
        // Without a thread the child stays a zombie until this process ends; it did start.
    }
}

bool hasNul(const std::vector<std::string>& arguments) {
    for (const std::string& argument : arguments) {
        if (argument.find('\0') != std::string::npos) return true;
    }
    return false;
}

}  // namespace

std::vector<std::string> splitCommandLine(std::string_view line) {
    std::vector<std::string> arguments;
    if (line.empty()) return arguments;
    std::string program;
    size_t pos = takeProgramName(line, program);
    arguments.push_back(std::move(program));
    while (true) {
        while (pos < line.size() && isBlank(line[pos])) ++pos;
        if (pos == line.size()) break;
        std::string argument;
        pos = takeArgument(line, pos, argument);
        arguments.push_back(std::move(argument));
    }
    return arguments;
}

bool startProcess(std::string_view commandLine, const ProcessOptions& options) {
    return startProgram(splitCommandLine(commandLine), options);
}

bool startProgram(std::vector<std::string> arguments, const ProcessOptions& options) {
    // A NUL would cut an argument short without notice.
    if (arguments.empty() || arguments.front().empty() || hasNul(arguments)) return false;
    // Checked here so that a missing folder is not taken for a missing program.
    if (!options.workingFolder.empty() && !isDirectory(options.workingFolder)) return false;
    SpawnSetup setup;
    if (!setup.configure(options)) return false;
    pid_t pid = 0;
    if (spawnProgram(std::move(arguments), setup, pid) != 0) return false;
    reapWhenEnded(pid);
    return true;
}

int runProcess(const std::vector<std::string>& arguments, const RunOptions& options) {
    if (arguments.empty() || arguments.front().empty() || hasNul(arguments)) return -1;
    SpawnSetup setup;
    if (!setup.configure({}) || !setup.redirect(STDOUT_FILENO, options.outputFile) ||
        !setup.redirect(STDERR_FILENO, options.errorFile)) {
        return -1;
    }
    pid_t pid = 0;
    if (spawnProgram(arguments, setup, pid) != 0) return -1;
    int status = 0;
    while (waitpid(pid, &status, 0) == -1) {
        if (errno != EINTR) return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace platform::system
