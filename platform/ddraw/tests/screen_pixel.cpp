/*
 * Finds the X11 display and window behind an SDL window, waits for the server to show it and reads
 * single pixels back from it. Both functions give up at once on a null window or one that is not
 * on X11. Each syncs with the server before asking, so that requests already sent have taken
 * effect.
 */
#include "screen_pixel.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

bool WaitUntilViewable(SDL_Window* window)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return false;
    for (int i = 0; i < 200; ++i) {
        XWindowAttributes attributes;
        XSync(info.info.x11.display, False);
        if (XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &attributes) &&
            attributes.map_state == IsViewable)
            return true;
        SDL_Delay(10);
    }
    return false;
}

namespace {
// Xlib's default handler ends the process on an error such as BadMatch; this one lets XGetImage
// return null instead.
int IgnoreError(Display*, XErrorEvent*) { return 0; }
} // namespace

ScreenRgb ScreenPixel(SDL_Window* window, int x, int y)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return {-1, -1, -1};
    Display* display = info.info.x11.display;
    XSync(display, False);
    // A point outside the window (one the server has not resized yet) reads as nothing.
    auto previous = XSetErrorHandler(IgnoreError);
    XImage* image = XGetImage(display, info.info.x11.window, x, y, 1, 1, AllPlanes, ZPixmap);
    XSync(display, False);
    XSetErrorHandler(previous);
    if (!image)
        return {-1, -1, -1};
    const unsigned long p = XGetPixel(image, 0, 0);
    XDestroyImage(image);
    // Takes red from bits 16 to 23, green from 8 to 15 and blue from 0 to 7, so the visual must
    // use that layout.
    return {int((p >> 16) & 0xFF), int((p >> 8) & 0xFF), int(p & 0xFF)};
}
