#include "skin/fonts.h"

namespace skin {

platform::gdi::UniqueFont MakeFont(std::string_view face, int height, int weight) {
    // A negative height asks for the character height, as the toolkit measures its fonts.
    return platform::gdi::UniqueFont(platform::gdi::createFont(face, -height, weight));
}

}  // namespace skin
