// The test run's X screen as another program sees it: windows found by their title, their
// places, and pictures of any part of the screen read back with their pixels. Xlib stays out
// of this header, since its macros clash with the test framework's names.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <vector>

struct _XDisplay;

struct ScreenArea {
    int x = 0, y = 0, width = 0, height = 0;
};

struct MeanColour {
    double r = 0, g = 0, b = 0;
    double Brightness() const { return (r + g + b) / 3; }
    // Red over blue: autumn's leaves and light against winter's.
    double Warmth() const { return r - b; }
};

// Pixels as 0xRRGGBB, row by row.
struct ScreenPicture {
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;

    std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
    // The mean colour of an area of the picture, from every step-th pixel of every step-th row.
    MeanColour Mean(const ScreenArea& area, int step = 1) const;
    // Writes the picture as a PNG file (through ImageMagick); false when that failed.
    bool SavePng(const std::filesystem::path& file) const;
};

class XScreen {
public:
    using Window = unsigned long;

    XScreen();
    ~XScreen();
    XScreen(const XScreen&) = delete;
    XScreen& operator=(const XScreen&) = delete;

    // The first mapped window with that title, searched from the root down; 0 when none.
    Window Find(const char* title);
    Window WaitFor(const char* title, std::chrono::milliseconds limit);
    // Whether the window is still on the screen.
    bool Exists(Window window);
    // The area of the window on the screen, and of the whole screen.
    ScreenArea Area(Window window);
    ScreenArea Whole();
    std::optional<ScreenPicture> Grab(const ScreenArea& area);
    // How many pixels of the area have each colour.
    std::map<std::uint32_t, long> Colours(const ScreenArea& area);

    _XDisplay* const display;

private:
    Window Find(Window window, const char* title);
    bool Contains(Window parent, Window wanted);
};

// A plain black window of this process's own, mapped where asked, as a screen-saver host makes
// one for a preview pane.
class HostWindow {
public:
    HostWindow(XScreen& screen, const ScreenArea& area);
    ~HostWindow() { Destroy(); }
    HostWindow(const HostWindow&) = delete;
    HostWindow& operator=(const HostWindow&) = delete;
    void Destroy();

    XScreen::Window window = 0;

private:
    XScreen& screen;
};

// The top-level windows mapped and unmapped on the screen from its making on, in order, however
// briefly each showed.
class MapWatch {
public:
    explicit MapWatch(XScreen& screen);

    struct Change {
        XScreen::Window window;
        bool mapped;
    };
    // Every change so far.
    const std::vector<Change>& Changes();

private:
    XScreen& screen;
    std::vector<Change> changes;
};
