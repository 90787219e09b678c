#pragma once
// A client of an X server that acts as the user does: it moves the pointer, clicks and types
// through the XTest extension (the server routes the input as it routes a real device's), and
// reads what the screen shows from the root window.

#include <cstdint>
#include <string>
#include <vector>

struct _XDisplay;

// A rectangle on the screen: x, y of its top-left pixel, its width and height.
struct ScreenRect {
    int x = 0, y = 0, width = 0, height = 0;
};

// What the root window showed, as 0xRRGGBB pixels.
class ScreenShot {
public:
    ScreenShot() = default;
    ScreenShot(int width, int height, std::vector<uint32_t> pixels);

    bool empty() const { return pixels_.empty(); }
    // 0xFFFFFFFF outside the screen.
    uint32_t at(int x, int y) const;
    // How many pixels inside `area` have the colour.
    int count(const ScreenRect& area, uint32_t rgb) const;
    // For looking at it: false when the file cannot be written.
    bool writePng(const std::string& path) const;

private:
    int width_ = 0, height_ = 0;
    std::vector<uint32_t> pixels_;
};

class XScreen {
public:
    XScreen() = default;
    ~XScreen();
    XScreen(const XScreen&) = delete;
    XScreen& operator=(const XScreen&) = delete;

    // False when the server cannot be reached or lacks XTest.
    bool open(const std::string& display);

    void click(int x, int y);
    void moveTo(int x, int y);
    // A press and release of the key with this X keysym.
    void pressKey(unsigned long keysym);
    // The mapped top-level windows, bottom to top.
    std::vector<ScreenRect> shownWindows();
    ScreenShot shot();

private:
    _XDisplay* display_ = nullptr;
};
