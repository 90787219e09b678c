#pragma once
// Stock objects, made once for the process and never deleted.

#include <memory>

#include "platform/gdi/detail/objects.h"

namespace platform::gdi::detail {

std::shared_ptr<Brush> stockBrush(int which);
std::shared_ptr<Pen> stockPen(int which);
std::shared_ptr<Font> stockFont(int which);

}  // namespace platform::gdi::detail
