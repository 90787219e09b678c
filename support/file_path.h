#pragma once
// A path kept as its parts: drive, directory (up to and including the last separator), name and
// extension (from the last dot of the last component). Paths use "/": every "\" given in any
// part becomes "/". The drive part exists for the component's arithmetic and stays empty here.

#include <string>
#include <string_view>

// The well-known folders a FilePath can be built from.
enum class FolderKind {
    HostExecutable = 1,  // the running executable, name and extension included
    HostFolder = 2,      // its folder
    WindowsFolder = 3,
    SystemFolder = 4,
    TempFolder = 5,
    Desktop = 6,
    Favorites = 7,
    TempFile = 8,  // a fresh file with the prefix "~" in the temporary folder
};

class FilePath {
public:
    FilePath() = default;
    explicit FilePath(std::string_view path);
    // A shell special folder by number, as a folder (name and extension empty); all parts are
    // empty when the folder is not available.
    explicit FilePath(int specialFolder);
    // All parts are empty for an unknown kind.
    explicit FilePath(FolderKind kind);

    // Appends `name` to the directory and ends the directory with "/".
    void AppendDir(std::string_view name);
    // Takes the name and extension of `fileName`; the directory stays.
    void SetFileName(std::string_view fileName);

    // Drive + directory; without `keepFinalSeparator` a final "/" is removed.
    std::string DirectoryPart(bool keepFinalSeparator) const;
    std::string FullPath() const;
    bool Exists() const;
    // Creates every missing folder of drive + directory from the root down. False at the first
    // folder that cannot be created; nothing further is tried.
    bool CreateDirectories() const;

    const std::string& Drive() const { return drive_; }
    const std::string& Directory() const { return directory_; }
    const std::string& Name() const { return name_; }
    const std::string& Extension() const { return extension_; }

private:
    void Split(std::string_view path);
    void SetFolder(const std::string& folder);

    std::string drive_;
    std::string directory_;
    std::string name_;
    std::string extension_;
};
