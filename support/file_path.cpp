/*
 * Keeps a path as separate parts and joins them again. Split is the one parser, and SetFolder
 * treats a whole string as a folder. The constructors choose between the two depending on whether
 * the source names a file or a folder. drive_ is cleared by every parse and never filled.
 */
#include "support/file_path.h"

#include <algorithm>

#include "platform/system/files.h"
#include "platform/system/roots.h"

namespace {

constexpr char kSeparator = '/';

// Backslashes become "/", so that rfind on kSeparator finds either kind; "a\b.txt" becomes
// "a/b.txt".
std::string Normalized(std::string_view text) {
    std::string result(text);
    std::replace(result.begin(), result.end(), '\\', kSeparator);
    return result;
}

void EndWithSeparator(std::string& folder) {
    if (!folder.empty() && folder.back() != kSeparator) folder += kSeparator;
}

}  // namespace

FilePath::FilePath(std::string_view path) { Split(path); }

FilePath::FilePath(int specialFolder) { SetFolder(platform::specialFolder(specialFolder)); }

FilePath::FilePath(FolderKind kind) {
    switch (kind) {
        case FolderKind::HostExecutable:
            // Split is used here, so the file name of the executable lands in name_ and
            // extension_.
            Split(platform::hostExecutable());
            break;
        case FolderKind::HostFolder:
            Split(platform::hostExecutable());
            name_.clear();
            extension_.clear();
            break;
        case FolderKind::WindowsFolder:
            SetFolder(platform::windowsFolder());
            break;
        case FolderKind::SystemFolder:
            SetFolder(platform::systemFolder());
            break;
        case FolderKind::TempFolder:
            // Split is used here, so the folder's last component becomes the name unless the text
            // ends with a separator.
            Split(platform::tempFolder());
            break;
        case FolderKind::Desktop:
            SetFolder(platform::specialFolder(0));
            break;
        case FolderKind::Favorites:
            SetFolder(platform::specialFolder(6));
            break;
        case FolderKind::TempFile:
            Split(platform::createTempFile(platform::tempFolder(), "~"));
            break;
    }
}

void FilePath::Split(std::string_view path) {
    std::string text = Normalized(path);
    size_t fileStart = text.rfind(kSeparator);
    // For "dir/sub/file.tar.gz" the last "/" is at 7, so the file starts at 8. The result is
    // directory "dir/sub/", name "file.tar" and extension ".gz".
    fileStart = fileStart == std::string::npos ? 0 : fileStart + 1;
    size_t dot = text.rfind('.');
    // A dot inside the directory, as in "a.d/file", gives no extension. For ".profile" the dot is
    // at the file start, so the name is empty and the extension is ".profile".
    size_t extensionStart = dot == std::string::npos || dot < fileStart ? text.size() : dot;
    drive_.clear();
    directory_ = text.substr(0, fileStart);
    name_ = text.substr(fileStart, extensionStart - fileStart);
    extension_ = text.substr(extensionStart);
}

void FilePath::SetFolder(const std::string& folder) {
    // Clears every part before the folder is set.
    Split("");
    directory_ = Normalized(folder);
    EndWithSeparator(directory_);
}

void FilePath::AppendDir(std::string_view name) {
    // Appended as given; on an empty directory the result is relative.
    directory_ += Normalized(name);
    EndWithSeparator(directory_);
}

void FilePath::SetFileName(std::string_view fileName) {
    // Parsing through FilePath drops any folder in fileName: "x/y.txt" gives name "y" and
    // extension ".txt".
    FilePath file(fileName);
    name_ = std::move(file.name_);
    extension_ = std::move(file.extension_);
}

std::string FilePath::DirectoryPart(bool keepFinalSeparator) const {
    std::string part = drive_ + directory_;
    // Only one trailing separator is removed.
    if (!keepFinalSeparator && !part.empty() && part.back() == kSeparator) part.pop_back();
    return part;
}

std::string FilePath::FullPath() const { return drive_ + directory_ + name_ + extension_; }

bool FilePath::Exists() const { return platform::fileInfo(FullPath()).exists; }

bool FilePath::CreateDirectories() const {
    const std::string folder = DirectoryPart(true);
    // Each "/" ends a prefix. For "/a/b/" the prefixes are "", "/a" and "/a/b", and the empty one
    // is skipped.
    for (size_t end = folder.find(kSeparator); end != std::string::npos;
         end = folder.find(kSeparator, end + 1)) {
        std::string prefix = folder.substr(0, end);
        if (prefix.empty() || prefix.back() == kSeparator) continue;  // the root, or "//"
        if (platform::fileInfo(prefix).exists) continue;
        if (!platform::createDirectory(prefix)) return false;
    }
    return true;
}
