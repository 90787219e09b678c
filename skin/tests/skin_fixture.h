#pragma once
// What the toolkit's tests share: the skin's resource library from the build, a headless
// top-level window to put skinned windows in, and reading its painted pixels.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/display/headless.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/objects.h"
#include "platform/system/clock.h"
#include "platform/system/library.h"
#include "platform/user/event_loop.h"
#include "platform/user/focus.h"
#include "platform/user/paint.h"
#include "platform/user/system_colors.h"
#include "platform/user/window.h"
#include "platform/user/window_class.h"
#include "platform/user/window_pos.h"
#include "support/texts.h"

namespace skin::testing {

inline std::string builtLibrary(const std::string& name) {
    const char* build = std::getenv("DASHPORT_BUILD_DIR");
    return std::string(build ? build : "build") + "/lib/" + name;
}

// "gui_res" as the view frame and the dialogs load it.
inline const platform::Library& skinLibrary() {
    static platform::Library library = platform::Library::load(builtLibrary("gui_res.so"));
    return library;
}

// The component's own resources, for the texts of the connect bar's buttons.
inline const platform::Library& componentLibrary() {
    static platform::Library library = platform::Library::load(builtLibrary("guidp_res.so"));
    return library;
}

// A bitmap of one colour.
inline platform::gdi::UniqueBitmap solidBitmap(int width, int height, COLORREF colour) {
    platform::resources::Bitmap picture;
    picture.width = width;
    picture.height = height;
    picture.pixels.assign(
        static_cast<size_t>(width) * height,
        0xFF000000 | GetRValue(colour) << 16 | GetGValue(colour) << 8 | GetBValue(colour));
    return platform::gdi::UniqueBitmap(platform::gdi::createBitmap(picture));
}

// The colour of a bitmap's pixel.
inline COLORREF bitmapPixel(HBITMAP bitmap, int x, int y) {
    platform::gdi::UniqueDC dc(platform::gdi::createCompatibleDC(nullptr));
    platform::gdi::ScopedSelection selected(dc.get(), bitmap);
    return platform::gdi::getPixel(dc.get(), x, y);
}

// A plain window procedure for hosts: everything default, commands recorded.
struct HostLog {
    std::vector<MSG> commands;
};
inline HostLog& hostLog() {
    static HostLog log;
    return log;
}
inline LRESULT hostProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND) hostLog().commands.push_back({hwnd, message, wParam, lParam});
    return platform::user::defWindowProc(hwnd, message, wParam, lParam);
}

class SkinTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(skinLibrary().isLoaded()) << builtLibrary("gui_res.so");
        ASSERT_TRUE(componentLibrary().isLoaded()) << builtLibrary("guidp_res.so");
        SetTextModule(&componentLibrary());
        platform::clock::useVirtual(1000, 0);
        static const bool registered = [] {
            platform::user::WindowClass host;
            host.className = "SkinTestHost";
            host.windowProc = hostProc;
            host.background = reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(COLOR_WINDOW + 1));
            return platform::user::registerClass(host) != 0;
        }();
        ASSERT_TRUE(registered);
        hostLog().commands.clear();
        platform::display::headless::mouseMove({1000, 760});
    }

    void TearDown() override {
        for (HWND hwnd : hosts_)
            if (platform::user::isWindow(hwnd)) platform::user::destroyWindow(hwnd);
        platform::user::deactivateApplication();
        platform::user::runUntilIdle();
        SetTextModule(nullptr);
        platform::clock::useReal();
    }

    // A shown pop-up whose client area is `width` x `height` at (100, 100).
    HWND Host(int width, int height) {
        HWND hwnd = platform::user::createWindow(0, "SkinTestHost", "host", WS_POPUP | WS_VISIBLE,
                                                 100, 100, width, height, nullptr, nullptr);
        hosts_.push_back(hwnd);
        platform::user::runUntilIdle();
        return hwnd;
    }

    // A client pixel of a window as painted now.
    static COLORREF Pixel(HWND hwnd, int x, int y) {
        platform::user::runUntilIdle();
        return platform::display::headless::pixel(hwnd, x, y);
    }

    // A child window of a built-in class, as a dialog template or a bar makes it.
    static HWND Control(HWND parent, const char* className, const char* text, DWORD style,
                        RECT rect, int id) {
        return platform::user::createWindow(0, className, text, WS_CHILD | WS_VISIBLE | style,
                                            rect.left, rect.top, rect.right - rect.left,
                                            rect.bottom - rect.top, parent,
                                            platform::user::childId(static_cast<uintptr_t>(id)));
    }

    static SIZE ClientSize(HWND hwnd) {
        RECT rect{};
        platform::user::getClientRect(hwnd, &rect);
        return {rect.right, rect.bottom};
    }

    // The first point where two pictures of one size differ; (-1, -1) when they do not.
    static POINT FirstDifference(HBITMAP a, HBITMAP b) {
        const SIZE size = platform::gdi::bitmapSize(a);
        for (int y = 0; y < size.cy; ++y)
            for (int x = 0; x < size.cx; ++x)
                if (bitmapPixel(a, x, y) != bitmapPixel(b, x, y)) return {x, y};
        return {-1, -1};
    }

    std::vector<HWND> hosts_;
};

}  // namespace skin::testing
