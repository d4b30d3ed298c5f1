// The settings program's window on the test run's X server, found by its caption, and real
// clicks at the places of its movie's 500 by 500 stage, scaled into the window as it shows.
#pragma once

#include "XScreen.h"

#include <string>

class SettingsWindow {
public:
    static constexpr const char* kCaption = "Brinmoor settings";

    // Waits until the window shows (and then reads where it is) or is gone.
    bool WaitVisible(bool visible);
    // Where a point of the stage is on the screen, as xdotool takes it: "x y".
    std::string ScreenPoint(double x, double y) const;
    bool Click(double x, double y);
    bool Hold(double x, double y, double seconds);
    ScreenArea Area() const { return {left, top, width, height}; }

    std::string window;
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

// The middle of the movie's tabs and buttons (stage pixels).
namespace SettingsStage {
constexpr double kTabsY = 113.6 + 11;
constexpr double kInfoTabX = 48.95 + 49;
constexpr double kVideoTabX = 149.45 + 49;
constexpr double kSceneTabX = 249.95 + 49;
constexpr double kOthersTabX = 350.45 + 49;
constexpr double kOkX = 225.85 + 47, kOkY = 446.85 + 12;
constexpr double kCancelX = 328.85 + 47, kCancelY = 446.75 + 12;
constexpr double kTestX = 226.65 + 131, kTestY = 186.35 + 12;
// The bird counters' minus and plus buttons and the sound and music boxes of the others page.
constexpr double kCounterMinusX = 411.95 + 10, kCounterPlusX = 411.95 + 68;
constexpr double kGeeseY = 153.55 + 40 + 10, kDucksY = 153.55 + 84.55 + 10;
constexpr double kBoxX = 445.85 + 8;
constexpr double kSoundY = 153.55 + 209.45 + 8, kMusicY = 153.55 + 241.7 + 8;
// The scene page's boxes of scenes 1, 2 and 3.
constexpr double kSceneBoxX = 6.2 + 325.5 + 8;
constexpr double kSceneBoxY[3] = {102.95 + 130.95 + 8, 102.95 + 192.4 + 8, 102.95 + 253.85 + 8};
} // namespace SettingsStage
