/*
 * Finds a window by its caption and clicks in it, all through xdotool commands. WaitVisible stores
 * the window's id, position and size, and ScreenPoint turns stage points into screen points from
 * them. Click and Hold therefore need an earlier WaitVisible(true) that succeeded.
 */
#include "SettingsWindow.h"

#include "Xdotool.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <sstream>
#include <thread>

// Polls up to 100 times with 100 ms pauses, so it gives up after ten seconds plus the time of the
// searches.
bool SettingsWindow::WaitVisible(bool visible)
{
    bool seen = false;
    for (int i = 0; i < 100 && !seen; ++i) {
        const std::string found =
            CommandOutput(std::string("xdotool search --onlyvisible --name '") + kCaption + "'");
        // Any output means a window was found; if there are several, the first line's id is kept.
        seen = !found.empty() == visible;
        if (seen && visible)
            window = found.substr(0, found.find('\n'));
        else if (!seen)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    if (!seen || !visible)
        return seen;
    std::istringstream geometry(CommandOutput("xdotool getwindowgeometry --shell " + window));
    std::string line;
    while (std::getline(geometry, line)) {
        const auto equals = line.find('=');
        if (equals == std::string::npos)
            continue;
        const std::string key = line.substr(0, equals);
        const int value = std::stoi(line.substr(equals + 1));
        if (key == "X")
            left = value;
        else if (key == "Y")
            top = value;
        else if (key == "WIDTH")
            width = value;
        else if (key == "HEIGHT")
            height = value;
    }
    return true;
}

std::string SettingsWindow::ScreenPoint(double x, double y) const
{
    // The smaller side sets the scale: in a 1000 by 750 window it is 1.5, so stage point (100,
    // 200) lies 150 right and 300 down from the corner.
    const double scale = std::min(width, height) / 500.0;
    return std::to_string(left + static_cast<int>(std::lround(x * scale))) + " " +
           std::to_string(top + static_cast<int>(std::lround(y * scale)));
}

bool SettingsWindow::Click(double x, double y)
{
    return Xdotool("mousemove " + ScreenPoint(x, y) + " mousedown 1 sleep 0.1 mouseup 1 sleep 0.3");
}

bool SettingsWindow::Hold(double x, double y, double seconds)
{
    return Xdotool("mousemove " + ScreenPoint(x, y) + " mousedown 1 sleep " + std::to_string(seconds) +
                   " mouseup 1 sleep 0.2");
}
