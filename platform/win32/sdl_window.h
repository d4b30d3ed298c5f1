// The SDL side of our windows: window.cpp keeps the Win32 rules (styles, messages, the window
// table) and reaches SDL only through these, as native_window.h does for X11.
#pragma once

#include <platform/win32_types.h>

#include <cstdint>

struct SDL_Window;

namespace win32 {

// A hidden window for GL drawing, borderless for popup and child styles, always on top for
// WS_EX_TOPMOST and off the task bar for WS_EX_TOOLWINDOW; placed at x, y, or where the window
// system puts it. Null when SDL cannot make it.
SDL_Window* SdlCreate(const char* title, bool placed, int x, int y, int width, int height, DWORD style, DWORD exStyle);
void SdlDestroy(SDL_Window* window);
void SdlShow(SDL_Window* window);
void SdlHide(SDL_Window* window);
void SdlMinimize(SDL_Window* window);
void SdlRestore(SDL_Window* window);
// Raises the window and gives it the keyboard at once, without waiting for a window manager.
void SdlFocus(SDL_Window* window);
// The id SDL's events name the window by.
std::uint32_t SdlId(SDL_Window* window);
// The inside's position on the screen and its size.
void SdlPosition(SDL_Window* window, int* x, int* y);
void SdlSize(SDL_Window* window, int* width, int* height);
// The frame around the inside; all 0 where the window system does not say.
void SdlBorders(SDL_Window* window, int* top, int* left, int* bottom, int* right);

} // namespace win32
