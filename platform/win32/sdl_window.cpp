/*
 * Turns Win32 styles into SDL window flags on creation and passes the other requests on to SDL by
 * window pointer. A window from SdlCreate starts hidden, so SdlShow has to follow before it can be
 * seen, and it lives until SdlDestroy.
 */
#include "sdl_window.h"

#include <platform/win32_window.h>

#include <SDL.h>

namespace win32 {

SDL_Window* SdlCreate(const char* title, bool placed, int x, int y, int width, int height, DWORD style, DWORD exStyle)
{
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN;
    if (style & (WS_POPUP | WS_CHILD))
        flags |= SDL_WINDOW_BORDERLESS;
    if (exStyle & WS_EX_TOPMOST)
        flags |= SDL_WINDOW_ALWAYS_ON_TOP;
    if (exStyle & WS_EX_TOOLWINDOW)
        flags |= SDL_WINDOW_SKIP_TASKBAR;
    // `placed` decides, not a special coordinate, since negative positions are valid on a desktop
    // with several screens.
    const int left = placed ? x : static_cast<int>(SDL_WINDOWPOS_UNDEFINED);
    const int top = placed ? y : static_cast<int>(SDL_WINDOWPOS_UNDEFINED);
    return SDL_CreateWindow(title, left, top, width, height, flags);
}

void SdlDestroy(SDL_Window* window) { SDL_DestroyWindow(window); }
void SdlShow(SDL_Window* window) { SDL_ShowWindow(window); }
void SdlHide(SDL_Window* window) { SDL_HideWindow(window); }
void SdlMinimize(SDL_Window* window) { SDL_MinimizeWindow(window); }
void SdlRestore(SDL_Window* window) { SDL_RestoreWindow(window); }

void SdlFocus(SDL_Window* window)
{
    SDL_RaiseWindow(window);
    SDL_SetWindowInputFocus(window);
}

std::uint32_t SdlId(SDL_Window* window) { return SDL_GetWindowID(window); }
void SdlPosition(SDL_Window* window, int* x, int* y) { SDL_GetWindowPosition(window, x, y); }
void SdlSize(SDL_Window* window, int* width, int* height) { SDL_GetWindowSize(window, width, height); }

// The order is SDL's, top before left, not that of a RECT. All four pointers must be valid,
// because a failed query writes zeros through them.
void SdlBorders(SDL_Window* window, int* top, int* left, int* bottom, int* right)
{
    if (SDL_GetWindowBordersSize(window, top, left, bottom, right) != 0)
        *top = *left = *bottom = *right = 0;
}

} // namespace win32
