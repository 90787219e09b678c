// Draws every picture of the skin into a folder, as BMP and ICO files for the resource scripts.
//     generate_pictures OUTPUT_FOLDER [--sheet SHEET.png]
// The output depends on nothing but this program, so builds are reproducible.

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "resources/pictures/contact_sheet.h"
#include "resources/pictures/image_files.h"
#include "resources/pictures/picture_set.h"

namespace {

// Returns 2 for bad arguments, keeping this apart from the 1 used for file errors.
int usage() {
    std::fprintf(stderr, "usage: generate_pictures OUTPUT_FOLDER [--sheet SHEET.png]\n");
    return 2;
}

// Icons get every image of the picture. Other pictures are written as 24-bit BMPs from their first
// image only.
bool writePicture(const std::filesystem::path& folder, const pictures::Picture& picture) {
    std::vector<const pictures::Canvas*> images;
    for (const pictures::Canvas& canvas : picture.images) images.push_back(&canvas);
    const pictures::Bytes bytes =
        picture.icon ? pictures::encodeIco(images) : pictures::encodeBmp24(picture.images.front());
    return pictures::writeFile((folder / picture.file).string(), bytes);
}

}  // namespace

int main(int argc, char** argv) {
    // Only two shapes are accepted: the folder alone, or the folder followed by --sheet and a
    // path.
    if (argc != 2 && argc != 4) return usage();
    const std::filesystem::path folder = argv[1];
    std::string sheetPath;
    if (argc == 4) {
        if (std::string(argv[2]) != "--sheet") return usage();
        sheetPath = argv[3];
    }
    std::error_code error;
    // The error_code overload reports failure instead of throwing. A folder that already exists is
    // not an error.
    std::filesystem::create_directories(folder, error);
    if (error) {
        std::fprintf(stderr, "generate_pictures: cannot create %s: %s\n", folder.c_str(),
                     error.message().c_str());
        return 1;
    }
    const std::vector<pictures::Picture> set = pictures::allPictures();
    // Stops at the first failed write; files written before it stay in place.
    for (const pictures::Picture& picture : set) {
        if (!writePicture(folder, picture)) {
            std::fprintf(stderr, "generate_pictures: cannot write %s\n",
                         (folder / picture.file).c_str());
            return 1;
        }
    }
    // The sheet is written only when requested, and only after every picture has been written.
    if (!sheetPath.empty() &&
        !pictures::writeFile(sheetPath, pictures::encodePng(pictures::contactSheet(set)))) {
        std::fprintf(stderr, "generate_pictures: cannot write %s\n", sheetPath.c_str());
        return 1;
    }
    return 0;
}
