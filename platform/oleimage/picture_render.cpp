/*
 * Draws a decoded picture straight into the X11 window behind a paint DC, through SDL's handle to
 * it. The destination rectangle is clipped to the window first, so the image built in memory holds
 * just the visible pixels. Each of those is mapped back to the nearest source pixel, its colour
 * packed to suit the window's visual, and the finished image sent in one request. Failures before
 * the image exists return an error with nothing drawn.
 */
#include "picture_render.h"

#include <platform/win32.h>
#include <platform/win32_sdl.h>

#include <SDL.h>
#include <SDL_syswm.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace oleimage {
namespace {

// Places a colour channel (0 to 255) under a visual's mask.
unsigned long Channel(std::uint32_t value, unsigned long mask)
{
    // A visual without masks would otherwise keep the shift loop below searching for a set bit
    // that is not there.
    if (mask == 0)
        return 0;
    int shift = 0;
    while (((mask >> shift) & 1) == 0)
        ++shift;
    const unsigned long maximum = mask >> shift;
    // Adding 127 rounds to nearest. Value 128 under mask 0xF800 has shift 11 and maximum 31: (3968
    // + 127) / 255 = 16, placed as 0x8000.
    return ((value * maximum + 127) / 255) << shift;
}

// The picture column or row that a destination pixel's centre falls on.
int SourceIndex(int destination, int destinationSize, double sourceStart, double sourceSize, int limit)
{
    const double at = sourceStart + (destination + 0.5) * sourceSize / destinationSize;
    // The clamp keeps a source rectangle that reaches outside the picture on its edge pixels.
    return std::clamp(static_cast<int>(at), 0, limit - 1);
}

} // namespace

HRESULT RenderPixels(HDC dc, const PicturePixels& picture, LONG x, LONG y, LONG width, LONG height, double sourceX,
                     double sourceY, double sourceWidth, double sourceHeight)
{
    SDL_Window* sdl = Win32SdlWindow(WindowFromDC(dc));
    if (sdl == nullptr)
        return E_INVALIDARG;
    SDL_SysWMinfo info;
    // SDL refuses the query unless the caller's version is filled in first.
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(sdl, &info) || info.subsystem != SDL_SYSWM_X11)
        return E_FAIL;
    Display* display = info.info.x11.display;
    const ::Window window = info.info.x11.window;
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(display, window, &attributes))
        return E_FAIL;

    // The destination rectangle, flipped where its size is negative, clipped to the window.
    const int left = std::max<long>(0, std::min(x, x + width));
    const int top = std::max<long>(0, std::min(y, y + height));
    const int right = std::min<long>(attributes.width, std::max(x, x + width));
    const int bottom = std::min<long>(attributes.height, std::max(y, y + height));
    // This also catches a zero width or height, which SourceIndex would divide by.
    if (right <= left || bottom <= top)
        return S_OK;

    const int columns = right - left;
    const int rows = bottom - top;
    // Allocated with malloc because XDestroyImage releases it with free.
    char* data = static_cast<char*>(std::malloc(static_cast<std::size_t>(columns) * rows * 4));
    if (data == nullptr)
        return E_OUTOFMEMORY;
    XImage* image = XCreateImage(display, attributes.visual, static_cast<unsigned>(attributes.depth), ZPixmap, 0,
                                 data, static_cast<unsigned>(columns), static_cast<unsigned>(rows), 32, 0);
    if (image == nullptr) {
        std::free(data);
        return E_FAIL;
    }
    const Visual* visual = attributes.visual;
    for (int row = 0; row < rows; ++row) {
        // Measured from the unclipped y, so clipping does not shift the picture. With a negative
        // height both this and the divisor are negative, which mirrors it.
        const int destinationY = top + row - y;
        const int sourceRow = SourceIndex(destinationY, height, sourceY, sourceHeight, picture.height);
        for (int column = 0; column < columns; ++column) {
            const int destinationX = left + column - x;
            const int sourceColumn = SourceIndex(destinationX, width, sourceX, sourceWidth, picture.width);
            const std::uint32_t rgb = picture.rgb[static_cast<std::size_t>(sourceRow) * picture.width + sourceColumn];
            XPutPixel(image, column, row,
                      Channel(rgb >> 16 & 0xFF, visual->red_mask) | Channel(rgb >> 8 & 0xFF, visual->green_mask) |
                          Channel(rgb & 0xFF, visual->blue_mask));
        }
    }
    GC context = XCreateGC(display, window, 0, nullptr);
    XPutImage(display, window, context, image, 0, 0, left, top, static_cast<unsigned>(columns),
              static_cast<unsigned>(rows));
    XFreeGC(display, context);
    XDestroyImage(image); // frees data too
    // Xlib buffers requests, so without this the picture could wait for a later call.
    XFlush(display);
    return S_OK;
}

} // namespace oleimage
