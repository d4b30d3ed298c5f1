/*
 * Queries and moves X11 windows without letting an X error end the program. Each query or move
 * sets up a NativeErrorTrap, whose handler just records that an error came, and then asks the trap
 * for the outcome. X reports errors late, so the trap syncs with the server when it starts, when
 * it is asked and when it ends. The flag and the saved handler are shared by the whole process.
 */
#include "native_window.h"

#include <X11/Xlib.h>

namespace win32 {
namespace {

bool errorSeen = false;
XErrorHandler previousHandler = nullptr;

int NoteError(Display*, XErrorEvent*)
{
    errorSeen = true;
    return 0;
}

Display* AsDisplay(void* display) { return static_cast<Display*>(display); }

} // namespace

NativeErrorTrap::NativeErrorTrap(void* display) : display(display)
{
    // Errors of earlier requests belong to the previous handler, so they are drained before the
    // handler changes.
    XSync(AsDisplay(display), False);
    errorSeen = false;
    previousHandler = XSetErrorHandler(&NoteError);
}

NativeErrorTrap::~NativeErrorTrap()
{
    // Late errors of trapped requests must arrive before the previous handler is back.
    XSync(AsDisplay(display), False);
    XSetErrorHandler(previousHandler);
}

bool NativeErrorTrap::Failed()
{
    XSync(AsDisplay(display), False);
    return errorSeen;
}

bool NativeWindowExists(void* display, unsigned long window)
{
    if (display == nullptr || window == 0)
        return false;
    NativeErrorTrap trap(display);
    XWindowAttributes attributes;
    return XGetWindowAttributes(AsDisplay(display), window, &attributes) != 0 && !trap.Failed();
}

bool NativeWindowRect(void* display, unsigned long window, RECT* rect)
{
    if (display == nullptr)
        return false;
    NativeErrorTrap trap(display);
    Display* d = AsDisplay(display);
    XWindowAttributes attributes;
    int x = 0;
    int y = 0;
    Window child;
    if (!XGetWindowAttributes(d, window, &attributes) ||
        !XTranslateCoordinates(d, window, DefaultRootWindow(d), 0, 0, &x, &y, &child) || trap.Failed())
        return false;
    // x and y are the corner inside the border: with x 100, width 200 and border 2, the rectangle
    // runs from 98 to 302.
    const int border = attributes.border_width;
    rect->left = x - border;
    rect->top = y - border;
    rect->right = x + attributes.width + border;
    rect->bottom = y + attributes.height + border;
    return true;
}

bool NativeClientSize(void* display, unsigned long window, int* width, int* height)
{
    if (display == nullptr)
        return false;
    NativeErrorTrap trap(display);
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(AsDisplay(display), window, &attributes) || trap.Failed())
        return false;
    *width = attributes.width;
    *height = attributes.height;
    return true;
}

void QueueUnmapNotice(void* display, unsigned long window)
{
    XEvent event{};
    event.type = UnmapNotify;
    event.xunmap.display = AsDisplay(display);
    event.xunmap.event = window;
    event.xunmap.window = window;
    // Goes to the head of the queue, ahead of events already waiting.
    XPutBackEvent(AsDisplay(display), &event);
}

bool ReparentNativeWindow(void* display, unsigned long window, unsigned long parent, int x, int y)
{
    NativeErrorTrap trap(display);
    XReparentWindow(AsDisplay(display), window, parent, x, y);
    // XReparentWindow only queues the request, so its success shows once the server has answered.
    return !trap.Failed();
}

} // namespace win32
