// Where the Win32 windows meet the SDL2 windows behind them, for the other stand-ins
// (DirectDraw presents into a window's SDL window through this).
#pragma once

#include <platform/win32_types.h>

struct SDL_Window;

// The SDL window behind a window made by CreateWindowExA (always an SDL_WINDOW_OPENGL window),
// or null when hwnd is no such window.
SDL_Window* Win32SdlWindow(HWND hwnd);
