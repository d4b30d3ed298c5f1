// SDL video under the windows: started by the first window, pumped by one thread, with the X11
// connections that questions about native windows go through.
#pragma once

struct SDL_Window;

namespace win32 {

// SDL video, started by the first window; false when there is no display.
bool StartVideo();
// The thread that started video: the only one that pumps SDL events.
bool IsVideoThread();
// A connection of our own to the X11 display, for questions about native windows (null
// with a video driver other than X11).
void* NativeDisplay();
// SDL's own connection to the X11 display, once a window exists: its events wake the pump.
void* SdlNativeDisplay();
void NoteSdlNativeDisplay(SDL_Window* window);
// The X11 window behind an SDL window, 0 when there is none.
unsigned long NativeWindowOf(SDL_Window* window);
// Notes that a focus change is under way; SDL reports it after a short settling time, so a
// blocked GetMessageA wakes once that time has passed.
void NoteFocusChange();
// Applies the desktop screen-saver flag and the cursor counter to SDL once video runs.
void ApplyScreenSaverFlag();
void ApplyCursorVisibility();

} // namespace win32
