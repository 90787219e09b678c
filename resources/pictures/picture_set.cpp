/*
 * Gathers the pictures of the four groups into one list, in group order, and finds the first image
 * of a picture by name within such a list.
 */
#include "resources/pictures/picture_set.h"

namespace pictures {

std::vector<Picture> allPictures() {
    std::vector<Picture> set;
    for (auto part : {framePictures, controlPictures, barPictures, componentPictures}) {
        for (Picture& picture : part()) set.push_back(std::move(picture));
    }
    return set;
}

const Canvas* findImage(const std::vector<Picture>& set, const std::string& name) {
    for (const Picture& picture : set) {
        if (picture.name == name && !picture.images.empty()) return &picture.images.front();
    }
    return nullptr;
}

}  // namespace pictures
