// The windows of this process: what each window is, and the SDL video they stand on.
#pragma once

#include <platform/win32_window.h>

#include <map>
#include <memory>
#include <mutex>
#include <string>

struct SDL_Window;

namespace win32 {

struct Window {
    HWND handle = nullptr;
    DWORD threadId = 0;
    WNDPROC procedure = nullptr;
    std::string className; // canonical, as LookupClass gives it
    DWORD style = 0;
    DWORD exStyle = 0;
    // One of our windows, or a native X11 window given by its id.
    HWND parent = nullptr;
    bool foreignParent = false;
    SDL_Window* sdl = nullptr;
    unsigned long nativeWindow = 0;
    // The fields below are guarded by WindowLock.
    bool needsPaint = false;
    bool visible = false;
    bool minimized = false;
    bool destroyed = false;
    HDC paintContext = nullptr;
    std::map<std::string, HANDLE> properties;
};

std::mutex& WindowLock();

// The registered class of that name (or atom); false when there is none.
bool LookupClass(LPCSTR name, WNDCLASSA* windowClass, std::string* canonicalName);
// Whether a window of that class (by its canonical name) still exists.
bool ClassHasWindows(const std::string& canonicalName);

std::shared_ptr<Window> FindWindow(HWND handle);
std::shared_ptr<Window> FindWindowBySdlId(std::uint32_t sdlWindowId);
std::shared_ptr<Window> FindWindowByNative(unsigned long nativeWindow);

// Sends a message: the window procedure runs now, on the calling thread.
LRESULT SendToWindow(const std::shared_ptr<Window>& window, UINT message, WPARAM wParam, LPARAM lParam);

// Application activation as WM_ACTIVATEAPP reports it: the active window (a top-level
// window of ours) or none.
void Activate(const std::shared_ptr<Window>& window);
void Deactivate();

// Whether a window sits in a foreign native parent, which may go away at any moment.
bool HasForeignChildren();

// Destroys a window whose native window is already gone (a foreign parent was destroyed).
void DestroyLostWindow(const std::shared_ptr<Window>& window);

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
