/*
 * Keeps the process-wide table of window classes, keyed by the lower-cased name so that lookups
 * ignore case. registerClass, unregisterClass and findClass each hold the table's mutex for all of
 * their work. classInfo goes through findClass and returns a copy of the stored WindowClass.
 * Entries are shared_ptrs, so a holder keeps its entry alive.
 */
#include "platform/user/window_class.h"

#include <cctype>
#include <map>
#include <memory>
#include <mutex>

#include "platform/user/class_table.h"

namespace platform::user {
namespace {

// Atoms count up from here and nextAtom only grows, so an atom freed by unregisterClass is not
// handed out again.
constexpr ATOM kFirstAtom = 0xC000;

struct ClassTable {
    std::mutex mutex;
    std::map<std::string, std::shared_ptr<detail::ClassEntry>> classes;
    ATOM nextAtom = kFirstAtom;
};

// Never destroyed: windows of other threads may still look classes up at exit.
ClassTable& table() {
    static auto* instance = new ClassTable;
    return *instance;
}

// Lower-cases byte by byte through unsigned char, so that tolower never sees a negative value;
// "Button" and "BUTTON" share one key.
std::string foldCase(std::string_view name) {
    std::string folded(name);
    for (char& c : folded) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return folded;
}

}  // namespace

ATOM registerClass(const WindowClass& windowClass) {
    // Checked before the lock is taken: an empty name, a missing procedure or a negative
    // extra-byte count each yields atom 0.
    if (windowClass.className.empty() || windowClass.windowProc == nullptr) return 0;
    if (windowClass.windowExtra < 0 || windowClass.classExtra < 0) return 0;
    auto& classes = table();
    std::lock_guard guard(classes.mutex);
    auto key = foldCase(windowClass.className);
    // A name that exists already, in any case, gives 0 and leaves the existing entry and its atom
    // untouched.
    if (classes.classes.count(key) != 0) return 0;
    auto entry = std::make_shared<detail::ClassEntry>();
    entry->windowClass = windowClass;
    entry->atom = classes.nextAtom++;
    // Read before the move, since entry is null once it has been moved into the map.
    const ATOM atom = entry->atom;
    classes.classes.emplace(std::move(key), std::move(entry));
    return atom;
}

bool unregisterClass(std::string_view className) {
    auto& classes = table();
    std::lock_guard guard(classes.mutex);
    auto it = classes.classes.find(foldCase(className));
    if (it == classes.classes.end()) return false;
    // The map holds one reference, so any other holder, whether a window or a findClass caller,
    // pushes the count above 1.
    if (it->second.use_count() > 1) return false;  // windows of the class still hold it
    classes.classes.erase(it);
    return true;
}

std::optional<WindowClass> classInfo(std::string_view className) {
    auto entry = detail::findClass(className);
    if (!entry) return std::nullopt;
    return entry->windowClass;
}

namespace detail {

// Returns shared ownership so the caller may read the entry after the lock is released; while that
// copy lives, unregisterClass refuses the class.
std::shared_ptr<const ClassEntry> findClass(std::string_view className) {
    auto& classes = table();
    std::lock_guard guard(classes.mutex);
    auto it = classes.classes.find(foldCase(className));
    if (it == classes.classes.end()) return nullptr;
    return it->second;
}

}  // namespace detail
}  // namespace platform::user
