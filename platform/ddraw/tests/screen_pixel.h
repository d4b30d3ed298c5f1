// What the X server shows at a point of an SDL window.
#pragma once

struct SDL_Window;

struct ScreenRgb {
    int r, g, b;
};

// Waits (up to two seconds) until the X server shows the window; false if it never does.
bool WaitUntilViewable(SDL_Window* window);

// {-1, -1, -1} when the window's pixels cannot be read.
ScreenRgb ScreenPixel(SDL_Window* window, int x, int y);
