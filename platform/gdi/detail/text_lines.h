#pragma once
// Text laid out in lines for drawText, textOut and textExtent: the format's handling of line
// breaks, tabs and mnemonics applied, then measured and drawn line by line.

#include <string_view>
#include <vector>

#include "platform/gdi/detail/device_context.h"
#include "platform/gdi/detail/text_context.h"
#include "platform/gdi/text.h"

namespace platform::gdi::detail {

// One line, no mnemonics: textOut and textExtent.
constexpr UINT kOneLine = DT_SINGLELINE | DT_NOPREFIX;

class TextLines {
public:
    // `boxWidth` is the width that DT_WORDBREAK wraps at and DT_END_ELLIPSIS shortens to.
    TextLines(const Font& font, std::string_view text, UINT format, int boxWidth = 0);

    int width() const { return width_; }  // the widest line
    int height() const { return height_; }

    // Draws the text with its top at `top`, each line aligned between `left` and `right` as the
    // format says (logical coordinates), inside `deviceClip` (surface pixels).
    void draw(DeviceContext& dc, int64_t left, int64_t right, int64_t top,
              const RECT& deviceClip) const;

private:
    struct Line {
        PangoLayoutLine* line = nullptr;  // owned by the layout
        int top = 0;
        int height = 0;
        int baseline = 0;
        int width = 0;
    };

    int64_t lineLeft(const Line& line, int64_t left, int64_t right) const;

    UINT format_;
    LayoutPtr layout_;
    std::vector<Line> lines_;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace platform::gdi::detail
