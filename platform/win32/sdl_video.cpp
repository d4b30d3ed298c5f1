/*
 * Starts SDL video once and remembers the thread that did so; other threads get no descriptor to
 * watch and no wait time. After StartVideo, NoteSdlNativeDisplay picks up SDL's X11 connection
 * from a window, and the pump can then wait on WindowEventDescriptor for as long as
 * PrepareWindowWait allows. The screen-saver switch is kept as a flag, so it may be set before
 * video runs. The message box writes to stderr and adds a dialog where a display is set.
 */
#include "sdl_video.h"

#include "server_screen_saver.h"
#include "window_events.h"
#include "window_list.h"

#include <platform/debug_channel.h>
#include <platform/win32.h>
#include <platform/win32_sdl.h>

#include <SDL.h>
#include <SDL_syswm.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace win32 {
namespace {

// Guards the start of video and the opening of ownDisplay. It is not recursive, so what StartVideo
// calls while holding it must not call NativeDisplay.
std::mutex videoLock;
std::atomic<DWORD> videoThread{0};
Display* display = nullptr;
Display* ownDisplay = nullptr;

// The desktop screen saver may start (SPI_SETSCREENSAVEACTIVE); on until switched off.
std::atomic<bool> screenSaverAllowed{true};

// When a focus change reported by the window system settles (SDL holds it back briefly).
std::chrono::steady_clock::time_point focusSettles;
bool focusPending = false;

} // namespace

bool StartVideo()
{
    std::lock_guard guard(videoLock);
    // A later call from another thread succeeds too, but the first thread stays the video thread.
    if (videoThread != 0)
        return true;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return false;
    // Set only after SDL has started, so a failed start can be tried again.
    videoThread = GetCurrentThreadId();
    // Every native event reaches the pump too: focus changes and a foreign parent's end.
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    // SDL switches the screen saver off by default when video starts, so the remembered flag has
    // to be applied here.
    ApplyScreenSaverFlag();
    ApplyCursorVisibility();
    return true;
}

bool IsVideoThread() { return videoThread != 0 && videoThread == GetCurrentThreadId(); }

void NoteSdlNativeDisplay(SDL_Window* window)
{
    if (display)
        return;
    SDL_SysWMinfo info;
    // SDL refuses the query unless the structure carries the version the caller was built with.
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11)
        display = info.info.x11.display;
}

unsigned long NativeWindowOf(SDL_Window* window)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11)
        return info.info.x11.window;
    return 0;
}

void* SdlNativeDisplay() { return display; }

void* NativeDisplay()
{
    std::lock_guard guard(videoLock);
    const char* driver = SDL_GetCurrentVideoDriver();
    // Until a connection opens, each call under the x11 driver tries again.
    if (ownDisplay == nullptr && driver && std::strcmp(driver, "x11") == 0)
        ownDisplay = XOpenDisplay(nullptr);
    return ownDisplay;
}

// The wait leaves 50 ms to spare, and a further change moves the deadline on.
void NoteFocusChange()
{
    // SDL passes a focus change on once it has held for 200 ms.
    focusSettles = std::chrono::steady_clock::now() + std::chrono::milliseconds(250);
    focusPending = true;
}

int WindowEventDescriptor()
{
    if (!IsVideoThread() || display == nullptr)
        return -1;
    return ConnectionNumber(display);
}

// The result is a wait in milliseconds: 0 means do not wait, -1 that nothing here limits the wait.
int PrepareWindowWait()
{
    if (!IsVideoThread())
        return -1;
    if (display == nullptr)
        return 10; // a video driver without a descriptor to watch: look again shortly
    // Requests left in Xlib's buffer would sit there during the wait. Events it has already read
    // no longer make the descriptor readable, so they have to end the wait here.
    XFlush(display);
    if (XEventsQueued(display, QueuedAlready) > 0)
        return 0;
    if (!focusPending)
        return -1;
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(focusSettles - std::chrono::steady_clock::now());
    // Parts of a millisecond are cut off: 0.4 ms left counts as 0. Clearing the flag makes one
    // settled change end one wait.
    if (left.count() <= 0) {
        focusPending = false;
        return 0;
    }
    return static_cast<int>(left.count());
}

void ApplyScreenSaverFlag()
{
    if (!SDL_WasInit(SDL_INIT_VIDEO))
        return;
    if (screenSaverAllowed)
        SDL_EnableScreenSaver();
    else
        SDL_DisableScreenSaver();
}

} // namespace win32

BOOL SystemParametersInfoA(UINT action, UINT uiParam, PVOID pvParam, UINT)
{
    const platform::DebugCall call(platform::DebugChannel::win32, "SystemParametersInfoA", action, uiParam, pvParam);
    switch (action) {
    case SPI_GETSCREENSAVEACTIVE: {
        if (pvParam == nullptr) {
            SetLastError(call.Failed(ERROR_INVALID_PARAMETER));
            return FALSE;
        }
        // The flag is the answer without an X server; ServerScreenSaverActive overwrites it only
        // when it has a display.
        bool active = win32::screenSaverAllowed;
        win32::ServerScreenSaverActive(&active);
        *static_cast<BOOL*>(pvParam) = active ? TRUE : FALSE;
        return TRUE;
    }
    case SPI_SETSCREENSAVEACTIVE:
        win32::screenSaverAllowed = uiParam != 0;
        win32::ApplyScreenSaverFlag();
        win32::SetServerScreenSaver(uiParam != 0);
        return TRUE;
    default:
        SetLastError(call.Failed(ERROR_INVALID_PARAMETER));
        return FALSE;
    }
}

int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type)
{
    const char* title = caption ? caption : "Error";
    const char* body = text ? text : "";
    std::fprintf(stderr, "%s: %s\n", title, body);
    const char* mode = std::getenv("TALVERA_MESSAGE_BOX");
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    bool display = (x11 && *x11) || (wayland && *wayland);
    if (display && !(mode && std::strcmp(mode, "stderr") == 0)) {
        Uint32 flags = SDL_MESSAGEBOX_INFORMATION;
        // The icon is a number in four bits, not a set of flags: the warning's 0x30 contains the
        // error's 0x10, so the whole field is compared.
        if ((type & 0xF0) == MB_ICONERROR)
            flags = SDL_MESSAGEBOX_ERROR;
        else if ((type & 0xF0) == MB_ICONWARNING)
            flags = SDL_MESSAGEBOX_WARNING;
        SDL_ShowSimpleMessageBox(flags, title, body, Win32SdlWindow(owner));
    }
    return IDOK;
}
