// Native X11 windows: those of our windows and foreign ones given by their id.
#pragma once

#include <platform/win32_types.h>

namespace win32 {

// False for an id that names no window (no X error reaches the program).
bool NativeWindowExists(void* display, unsigned long window);
// The window's outer rectangle (its border included) in screen coordinates.
bool NativeWindowRect(void* display, unsigned long window, RECT* rect);
// The size of the window's inside.
bool NativeClientSize(void* display, unsigned long window, int* width, int* height);
// Moves a window into a parent at x, y of the parent's inside.
bool ReparentNativeWindow(void* display, unsigned long window, unsigned long parent, int x, int y);

// Queues the unmap notice of a window that is already gone, for SDL, which waits for that
// notice when it hides a window before destroying it.
void QueueUnmapNotice(void* display, unsigned long window);

// Keeps X errors from ending the program while it lives (calls on windows that may be gone).
// Traps do not nest.
class NativeErrorTrap {
public:
    explicit NativeErrorTrap(void* display);
    NativeErrorTrap(const NativeErrorTrap&) = delete;
    NativeErrorTrap& operator=(const NativeErrorTrap&) = delete;
    ~NativeErrorTrap();
    // Whether an error arrived so far (waits for the server's answers).
    bool Failed();

private:
    void* display;
};

} // namespace win32
