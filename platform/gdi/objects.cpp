// Selecting and deleting drawing objects, stock objects.
#include "platform/gdi/objects.h"

#include <array>

#include "platform/gdi/detail/device_context.h"
#include "platform/gdi/detail/stock.h"
#include "platform/gdi/detail/text_context.h"
#include "platform/gdi/font.h"
#include "platform/gdi/pen.h"

namespace platform::gdi {
namespace detail {
namespace {

// Keeps one table of stock objects, made on first use and indexed by stock number, and implements
// selection and deletion over the handle registry. kStockCount is one past DEFAULT_GUI_FONT,
// giving 18 slots, and numbers with no case in makeStock (9 and 15) stay null. selectObject looks
// the handle up, puts it into the DC's slot for its kind and returns the previous occupant's
// handle. Bitmaps go through selectBitmap, because only memory DCs accept them and a bitmap may
// sit in only one DC at a time. deleteObject removes only the four drawing kinds.
constexpr int kStockCount = DEFAULT_GUI_FONT + 1;

std::shared_ptr<Brush> solidBrush(uint32_t color) {
    auto brush = std::make_shared<Brush>();
    brush->color = color;
    return brush;
}

std::shared_ptr<Pen> pen(int style, uint32_t color) {
    auto made = std::make_shared<Pen>();
    made->style = style;
    made->color = color;
    return made;
}

// The fonts use negative heights, which under font.h's rule ask for characters 13 or 11 pixels
// high; stock numbers that share a case still get separate objects.
std::shared_ptr<Object> makeStock(int which) {
    switch (which) {
        case WHITE_BRUSH:
            return solidBrush(0xFFFFFF);
        case LTGRAY_BRUSH:
            return solidBrush(0xC0C0C0);
        case GRAY_BRUSH:
            return solidBrush(0x808080);
        case DKGRAY_BRUSH:
            return solidBrush(0x404040);
        case BLACK_BRUSH:
            return solidBrush(0x000000);
        case NULL_BRUSH: {
            auto brush = std::make_shared<Brush>();
            brush->style = Brush::Style::Null;
            return brush;
        }
        case WHITE_PEN:
            return pen(PS_SOLID, 0xFFFFFF);
        case BLACK_PEN:
            return pen(PS_SOLID, 0x000000);
        case NULL_PEN:
            return pen(PS_NULL, 0x000000);
        case OEM_FIXED_FONT:
        case ANSI_FIXED_FONT:
        case SYSTEM_FIXED_FONT:
            return makeFont("Courier New", -13, FW_NORMAL, false, false, false);
        case ANSI_VAR_FONT:
        case SYSTEM_FONT:
        case DEVICE_DEFAULT_FONT:
        case DEFAULT_GUI_FONT:
            return makeFont("Arial", -11, FW_NORMAL, false, false, false);
        default:
            return nullptr;
    }
}

const std::array<std::shared_ptr<Object>, kStockCount>& stockObjects() {
    // A function-local static is built once, on first use, and C++ makes that initialisation
    // thread-safe. Entering happens inside it, so every stock handle is registered before
    // getStockObject can hand it out.
    static const std::array<std::shared_ptr<Object>, kStockCount> objects = [] {
        std::array<std::shared_ptr<Object>, kStockCount> made;
        for (int which = 0; which < kStockCount; ++which) {
            made[which] = makeStock(which);
            if (!made[which]) continue;
            made[which]->stock = true;
            enter(made[which]);
        }
        return made;
    }();
    return objects;
}

std::shared_ptr<Object> stockObject(int which) {
    // The range check makes a negative or too-large number give null instead of indexing past the
    // array.
    if (which < 0 || which >= kStockCount) return nullptr;
    return stockObjects()[which];
}

template <class T>
std::shared_ptr<T> stockAs(int which) {
    std::shared_ptr<Object> object = stockObject(which);
    // The kind must match, so stockPen(WHITE_BRUSH) gives null rather than a brush cast to a pen.
    if (!object || object->kind != T::kKind) return nullptr;
    return std::static_pointer_cast<T>(object);
}

// Puts `next` into `slot` and returns the handle of what was there.
template <class T>
HGDIOBJ swapSelection(std::shared_ptr<T>& slot, std::shared_ptr<T> next) {
    // The slot must already hold an object. Its handle is read before the move because the
    // assignment may drop the last reference to that object.
    HGDIOBJ previous = slot->handle;
    slot = std::move(next);
    return previous;
}

HGDIOBJ selectBitmap(DeviceContext& dc, std::shared_ptr<Bitmap> bitmap) {
    // Only memory DCs take bitmaps; any other DC refuses with null.
    if (!dc.memory) return nullptr;
    // Selecting the bitmap that is already there succeeds and returns its own handle.
    if (bitmap.get() == dc.bitmap.get()) return bitmap->handle;
    if (bitmap->selectedInto) return nullptr;  // in another DC
    HGDIOBJ previous = dc.bitmap->handle;
    // The old handle is read before retarget swaps the drawing surface to the new bitmap.
    dc.retarget(std::move(bitmap));
    return previous;
}

}  // namespace

std::shared_ptr<Brush> stockBrush(int which) { return stockAs<Brush>(which); }
std::shared_ptr<Pen> stockPen(int which) { return stockAs<Pen>(which); }
std::shared_ptr<Font> stockFont(int which) { return stockAs<Font>(which); }

}  // namespace detail

HGDIOBJ getStockObject(int which) {
    std::shared_ptr<detail::Object> object = detail::stockObject(which);
    return object ? object->handle : nullptr;
}

HGDIOBJ selectObject(HDC dc, HGDIOBJ object) {
    auto context = detail::findDC(dc);
    std::shared_ptr<detail::Object> found = detail::lookUp(object);
    // A dead DC or a handle unknown to the registry fails before any slot is touched, so a failed
    // selection leaves the DC as it was.
    if (!context || !found) return nullptr;
    switch (found->kind) {
        case detail::Kind::Brush:
            return detail::swapSelection(context->brush,
                                         std::static_pointer_cast<detail::Brush>(found));
        case detail::Kind::Pen:
            return detail::swapSelection(context->pen,
                                         std::static_pointer_cast<detail::Pen>(found));
        case detail::Kind::Font:
            return detail::swapSelection(context->font,
                                         std::static_pointer_cast<detail::Font>(found));
        case detail::Kind::Bitmap:
            return detail::selectBitmap(*context, std::static_pointer_cast<detail::Bitmap>(found));
        default:
            return nullptr;
    }
}

bool deleteObject(HGDIOBJ object) {
    std::shared_ptr<detail::Object> found = detail::lookUp(object);
    if (!found) return false;
    // Any other kind of handle the registry knows gives false and stays registered.
    switch (found->kind) {
        case detail::Kind::Brush:
        case detail::Kind::Pen:
        case detail::Kind::Font:
        case detail::Kind::Bitmap:
            return detail::remove(object);
        default:
            return false;
    }
}

}  // namespace platform::gdi
