#pragma once
// The component's help: a help file in the host folder, opened at its contents or at one
// topic in the platform's help viewer. One object per process is the current one.

#include <string>
#include <string_view>

#include "platform/user/types.h"

class HelpFile {
public:
    // The path is the host folder + `helpName` + ".chm"; the new object becomes the current one.
    explicit HelpFile(std::string_view helpName);
    // Clears the current object when it is this one.
    ~HelpFile();
    HelpFile(const HelpFile&) = delete;
    HelpFile& operator=(const HelpFile&) = delete;

    // The current help object; null when there is none.
    static HelpFile* Current();

    // Both open the viewer owned by the owner window (the active window when the owner is no
    // window any more); when no viewer comes back, a box tells that the help file is missing.
    void ShowContents();
    void ShowTopic(std::string_view topic);

    const std::string& Path() const { return path_; }
    HWND Owner() const { return owner_; }

private:
    void Show(const std::string& location, UINT command);

    std::string path_;
    HWND owner_ = nullptr;
};
