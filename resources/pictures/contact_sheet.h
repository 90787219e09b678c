#pragma once
// A PNG overview for looking at the pictures: a main window and a dialog put together the way the
// toolkit paints them, a magnified tiled frame, and every picture on its own.

#include <vector>

#include "resources/pictures/canvas.h"
#include "resources/pictures/picture_set.h"

namespace pictures {

Canvas contactSheet(const std::vector<Picture>& set);

}  // namespace pictures
