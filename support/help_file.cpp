/*
 * Keeps a help file path in the host folder and a process-wide pointer to the most recent help
 * object. Both show methods send their location through Show, which chooses an owner window and
 * reports a missing viewer.
 */
#include "support/help_file.h"

#include <atomic>

#include "platform/user/controls/html_help.h"
#include "platform/user/controls/message_box.h"
#include "platform/user/focus.h"
#include "platform/user/window.h"
#include "support/file_path.h"
#include "support/format_string.h"

namespace {

std::atomic<HelpFile*> currentHelp{nullptr};

}  // namespace

HelpFile::HelpFile(std::string_view helpName)
    : path_(FilePath(FolderKind::HostFolder).FullPath() + std::string(helpName) + ".chm") {
    currentHelp = this;
}

HelpFile::~HelpFile() {
    HelpFile* self = this;
    // The pointer is cleared only when it is still this object; a newer object that replaced it
    // stays current.
    currentHelp.compare_exchange_strong(self, nullptr);
}

HelpFile* HelpFile::Current() { return currentHelp; }

void HelpFile::ShowContents() { Show(path_, HH_DISPLAY_TOC); }

void HelpFile::ShowTopic(std::string_view topic) {
    const std::string name(topic);
    // The "file.chm::/topic.htm" form addresses one page inside the compiled help file.
    Show(FormatString("%s::/%s.htm", path_.c_str(), name.c_str()), HH_DISPLAY_TOPIC);
}

void HelpFile::Show(const std::string& location, UINT command) {
    namespace user = platform::user;
    // owner_ starts null, so the first call takes the active window and keeps it until that window
    // is gone.
    if (!user::isWindow(owner_)) owner_ = user::getActiveWindow();
    if (user::htmlHelp(owner_, location, command, 0) != nullptr) return;
    user::messageBox(owner_, FormatString("Help file missing: %s", path_.c_str()), "Tamsuite",
                     MB_ICONERROR | MB_OK);
}
