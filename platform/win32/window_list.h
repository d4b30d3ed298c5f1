// The windows of this process: what each window is, how it is found by its handle, its SDL id or
// its native window, and what happens to all of them at once (activation, lost foreign parents).
#pragma once

#include <platform/win32_window.h>

#include <cstdint>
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

// The window of a handle, SDL window id or native window; null when there is none.
std::shared_ptr<Window> LookupWindow(HWND handle);
std::shared_ptr<Window> LookupWindowBySdlId(std::uint32_t sdlWindowId);
std::shared_ptr<Window> LookupWindowByNative(unsigned long nativeWindow);

// Whether a window of that class (by its canonical name) still exists.
bool ClassHasWindows(const std::string& canonicalName);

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

} // namespace win32
