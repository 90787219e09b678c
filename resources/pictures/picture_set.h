#pragma once
// Every picture of the two resource libraries, drawn from code. A picture is a bitmap (one
// image) or an icon (one image per size), stored under a file name that the resource scripts use.

#include <string>
#include <vector>

#include "resources/pictures/canvas.h"

namespace pictures {

struct Picture {
    std::string name;  // resource name or number, as the scripts give it
    std::string file;  // file name in the output folder
    bool icon = false;
    std::vector<Canvas> images;
};

constexpr int kTileSize = 12;
constexpr int kHeaderTinyHeight = 36;  // a multiple of the tile size keeps the tiles in phase
constexpr int kConnectBarHeight = 51;
constexpr int kConnectButtonTop = 8;

std::vector<Picture> framePictures();      // tiles and dialog header pictures
std::vector<Picture> controlPictures();    // buttons, check marks, tabs
std::vector<Picture> barPictures();        // main window bars and connect bar buttons
std::vector<Picture> componentPictures();  // splash, connection icon, menu strip, icons

std::vector<Picture> allPictures();
const Canvas* findImage(const std::vector<Picture>& set, const std::string& name);

// The vertical colour of the connect bar's panel at bar row y (buttons draw over it).
Rgba connectBarColour(double y);
// The shadow strength across an edge: 1 within a pixel of the page, fading out by 7 pixels.
double shadowFalloff(double distance);

}  // namespace pictures
