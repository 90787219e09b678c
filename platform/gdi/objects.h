#pragma once
// Drawing objects (brushes, pens, fonts, bitmaps): selecting them into a DC, stock objects,
// deleting them, and owning wrappers.
//
// Objects belong to their creator, who deletes them. A DC keeps what is selected into it alive,
// so deleting a selected object is harmless: the DC draws with it until something else is
// selected, while its handle is no longer valid for anything else. Stock objects are never
// deleted (deleting one succeeds and does nothing).

#include <memory>

#include "platform/gdi/types.h"

// Stock objects.
constexpr int WHITE_BRUSH = 0;
constexpr int LTGRAY_BRUSH = 1;
constexpr int GRAY_BRUSH = 2;
constexpr int DKGRAY_BRUSH = 3;
constexpr int BLACK_BRUSH = 4;
constexpr int NULL_BRUSH = 5;
constexpr int HOLLOW_BRUSH = NULL_BRUSH;
constexpr int WHITE_PEN = 6;
constexpr int BLACK_PEN = 7;
constexpr int NULL_PEN = 8;
constexpr int OEM_FIXED_FONT = 10;
constexpr int ANSI_FIXED_FONT = 11;
constexpr int ANSI_VAR_FONT = 12;
constexpr int SYSTEM_FONT = 13;
constexpr int DEVICE_DEFAULT_FONT = 14;
constexpr int SYSTEM_FIXED_FONT = 16;
constexpr int DEFAULT_GUI_FONT = 17;

namespace platform::gdi {

// Null for an unknown number.
HGDIOBJ getStockObject(int which);

// Selects a brush, pen, font or (into a memory DC) bitmap and returns the object it replaces;
// null on failure (dead DC or object, a bitmap into a window DC or already in another DC).
HGDIOBJ selectObject(HDC dc, HGDIOBJ object);
inline HBRUSH selectObject(HDC dc, HBRUSH brush) {
    return static_cast<HBRUSH>(selectObject(dc, static_cast<HGDIOBJ>(brush)));
}
inline HPEN selectObject(HDC dc, HPEN pen) {
    return static_cast<HPEN>(selectObject(dc, static_cast<HGDIOBJ>(pen)));
}
inline HFONT selectObject(HDC dc, HFONT font) {
    return static_cast<HFONT>(selectObject(dc, static_cast<HGDIOBJ>(font)));
}
inline HBITMAP selectObject(HDC dc, HBITMAP bitmap) {
    return static_cast<HBITMAP>(selectObject(dc, static_cast<HGDIOBJ>(bitmap)));
}

// False for a handle that is not a live drawing object.
bool deleteObject(HGDIOBJ object);

struct ObjectDeleter {
    void operator()(HGDIOBJ object) const { deleteObject(object); }
};
using UniqueBrush = std::unique_ptr<HBRUSH__, ObjectDeleter>;
using UniquePen = std::unique_ptr<HPEN__, ObjectDeleter>;
using UniqueFont = std::unique_ptr<HFONT__, ObjectDeleter>;
using UniqueBitmap = std::unique_ptr<HBITMAP__, ObjectDeleter>;

struct DCDeleter {
    void operator()(HDC dc) const;
};
// A memory DC or a surface DC, ended when it goes.
using UniqueDC = std::unique_ptr<HDC__, DCDeleter>;

// Selects an object for a scope and puts the previous one back at its end.
class ScopedSelection {
public:
    ScopedSelection(HDC dc, HGDIOBJ object) : dc_(dc), previous_(selectObject(dc, object)) {}
    ~ScopedSelection() {
        if (previous_) selectObject(dc_, previous_);
    }
    ScopedSelection(const ScopedSelection&) = delete;
    ScopedSelection& operator=(const ScopedSelection&) = delete;
    bool selected() const { return previous_ != nullptr; }

private:
    HDC dc_;
    HGDIOBJ previous_;
};

}  // namespace platform::gdi
