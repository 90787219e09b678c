#pragma once
// The description of the active skin: its name, the folder that holds it and the names of its
// files. Defaults can be replaced by the skin's description file "<name>.top" in its folder.
// One description exists per process; it is created on first use and never destroyed.

#include <cstdint>
#include <string>

class SkinFiles {
public:
    // The process-wide description; the first call runs Init with an empty name.
    static SkinFiles& Instance();
    SkinFiles() = default;  // a description of one's own, for tools and tests

    // Base folder = the component's data folder (created); the name is taken when none is set
    // yet; every file name and the number return to their defaults.
    void Init(const std::string& name);
    // Reads a description file; an empty path means SkinFolder() + name + ".top". False when
    // the file is missing or damaged; fields read before the damage keep their new values.
    bool Load(const std::string& path);

    // Base folder + name, followed by "/" unless `noSeparator`.
    std::string SkinFolder(bool noSeparator = false) const;
    std::string LayoutPage() const { return SkinFolder() + "vexa50.htm"; }
    std::string LayoutUrl() const { return "file://" + LayoutPage(); }

    const std::string& Name() const { return name_; }
    const std::string& BaseFolder() const { return baseFolder_; }
    const std::string& PicturesFolder() const { return picturesFolder_; }
    const std::string& TemplatesFile() const { return templatesFile_; }
    const std::string& StartPage() const { return startPage_; }
    const std::string& CommandFile() const { return commandFile_; }
    const std::string& MainPicture() const { return mainPicture_; }
    const std::string& InfoPage() const { return infoPage_; }
    const std::string& MonitorBackground() const { return monitorBackground_; }
    const std::string& MailSound() const { return mailSound_; }
    uint32_t Number() const { return number_; }

private:
    std::string name_;
    std::string baseFolder_;
    std::string picturesFolder_;
    std::string templatesFile_;
    std::string startPage_;
    std::string commandFile_;
    std::string mainPicture_;
    std::string infoPage_;
    std::string monitorBackground_;
    std::string mailSound_;
    uint32_t number_ = 128;
};
