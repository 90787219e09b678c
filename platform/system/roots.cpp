/*
 * Works out where machine-wide and per-user data live, from one override or from fixed defaults,
 * and hands out folders and temporary files under them. The override is read on each call: the
 * value given to setRoot wins, then a non-empty DASHPORT_ROOT, and with either set both roots
 * become subfolders of it. specialFolder maps a Windows folder number onto a subfolder of one root
 * and creates it on demand. rootTag hashes the override's absolute path so that separate processes
 * sharing a root derive the same name. rootMutex guards only the in-process override; the
 * environment is read without it.
 */
#include "platform/system/roots.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <system_error>

namespace platform {
namespace fs = std::filesystem;
namespace {

// Guards rootOverride alone, since setRoot may run on another thread while overrideRoot reads it.
std::mutex rootMutex;
fs::path rootOverride;

// The overriding root (setRoot, else DASHPORT_ROOT); empty when neither is set.
fs::path overrideRoot() {
    {
        // The override is copied out under the lock; the environment is read after the lock is
        // released.
        std::lock_guard lock(rootMutex);
        if (!rootOverride.empty()) return rootOverride;
    }
    const char* env = std::getenv("DASHPORT_ROOT");
    // An empty DASHPORT_ROOT counts as unset.
    return env && *env ? fs::path(env) : fs::path();
}

fs::path homeFolder() {
    // HOME first, then the password database, and /tmp only when both give nothing.
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir) return entry->pw_dir;
    return "/tmp";
}

std::string withFinalSlash(std::string path) {
    // "/tmp" becomes "/tmp/", "/tmp/" stays as it is, and "" becomes "/".
    if (path.empty() || path.back() != '/') path += '/';
    return path;
}

// The folder as text ending in "/", created when missing; empty when it cannot be created.
std::string ensureFolder(const fs::path& folder) {
    std::error_code error;
    // Errors from creating are ignored; the is_directory check decides, so a folder that already
    // existed still succeeds.
    fs::create_directories(folder, error);
    if (!fs::is_directory(folder, error)) return {};
    return withFinalSlash(folder.string());
}

}  // namespace

fs::path machineRoot() {
    fs::path root = overrideRoot();
    return root.empty() ? fs::path("/var/lib/dashport") : root / "machine";
}

fs::path userRoot() {
    fs::path root = overrideRoot();
    if (!root.empty()) return root / "user";
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data) {
        return fs::path(data) / "dashport";
    }
    return homeFolder() / ".local" / "share" / "dashport";
}

void setRoot(const fs::path& root) {
    std::lock_guard lock(rootMutex);
    rootOverride = root;
}

std::string rootTag() {
    fs::path root = overrideRoot();
    if (root.empty()) return {};
    std::error_code error;
    // lexically_normal makes "/a/./b" and "/a/b" give the same tag; when absolute fails, the path
    // is hashed as given.
    fs::path absolute = fs::absolute(root, error).lexically_normal();
    std::string text = (error ? root : absolute).string();
    // "/x/" and "/x" must hash alike; the size check keeps "/" itself.
    if (text.size() > 1 && text.back() == '/') text.pop_back();
    // FNV-1a: the same path gives the same tag in every process.
    uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : text) hash = (hash ^ c) * 1099511628211ull;
    // 19 bytes: "dp", 16 hex digits and the terminating NUL.
    char tag[19];
    std::snprintf(tag, sizeof tag, "dp%016llx", static_cast<unsigned long long>(hash));
    return tag;
}

std::string specialFolder(int csidl) {
    struct Place {
        int csidl;
        bool machine;
        const char* subfolder;
    };
    static constexpr Place kPlaces[] = {
        {0, false, "Desktop"},  {5, false, "Documents"},      {6, false, "Favorites"},
        {26, false, "AppData"}, {28, false, "LocalAppData"},  {35, true, "ProgramData"},
        {36, true, "Windows"},  {37, true, "Windows/System"},
    };
    for (const auto& place : kPlaces) {
        if (place.csidl != csidl) continue;
        // "Windows/System" lies inside "Windows", so asking for 37 also creates the Windows
        // folder.
        return ensureFolder((place.machine ? machineRoot() : userRoot()) / place.subfolder);
    }
    // An unknown number creates nothing.
    return {};
}

std::string windowsFolder() { return specialFolder(36); }

std::string systemFolder() { return specialFolder(37); }

std::string tempFolder() {
    // Only with an override is the folder created; $TMPDIR or /tmp is returned unchecked.
    if (!overrideRoot().empty()) return ensureFolder(userRoot() / "tmp");
    const char* tmp = std::getenv("TMPDIR");
    return withFinalSlash(tmp && *tmp ? tmp : "/tmp");
}

std::string createTempFile(const std::string& folder, const std::string& prefix) {
    // A slash in the prefix could place the file outside `folder`, so it is refused.
    if (prefix.find('/') != std::string::npos) return {};
    // An empty folder means the current one: prefix "ab" gives "./abXXXXXX.tmp".
    std::string pattern = withFinalSlash(folder.empty() ? "." : folder) + prefix + "XXXXXX.tmp";
    // The suffix length 4 keeps ".tmp" fixed while the six X's are replaced; mkstemps rewrites
    // `pattern` in place with the name it created.
    int fd = mkstemps(pattern.data(), 4);
    if (fd < 0) return {};
    // The file stays on disk, empty; callers reopen it by the returned name.
    close(fd);
    return pattern;
}

std::string hostExecutable() {
    std::error_code error;
    // Relies on Linux's /proc; any failure yields an empty string.
    fs::path exe = fs::read_symlink("/proc/self/exe", error);
    return error ? std::string() : exe.string();
}

}  // namespace platform
