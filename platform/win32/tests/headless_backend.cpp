// The headless backend: sdl_video.h, sdl_window.h, native_window.h and the window events of
// window_events.h, with SDL windows kept as records in memory.
#include "headless_backend.h"

#include "../native_window.h"
#include "../sdl_video.h"
#include "../sdl_window.h"
#include "../window_events.h"

#include <map>
#include <memory>

// The list is built on the first call and lives until the program ends, so entries pile up across
// tests unless a test clears them.
std::vector<std::string>& HeadlessCalls()
{
    static std::vector<std::string> calls;
    return calls;
}

namespace {

struct HeadlessWindow {
    int x, y, width, height;
};

// The map owns the records, and each key is the address of its own record. Such a pointer is no
// real SDL window and must not be handed to SDL itself.
std::map<SDL_Window*, std::unique_ptr<HeadlessWindow>>& Windows()
{
    static std::map<SDL_Window*, std::unique_ptr<HeadlessWindow>> windows;
    return windows;
}

void Note(const std::string& call) { HeadlessCalls().push_back(call); }

} // namespace

namespace win32 {

// ---- sdl_video.h: video is always there; no X11 connection ----
bool StartVideo() { return true; }
bool IsVideoThread() { return true; }
void* NativeDisplay() { return nullptr; }
void* SdlNativeDisplay() { return nullptr; }
void NoteSdlNativeDisplay(SDL_Window*) {}
unsigned long NativeWindowOf(SDL_Window*) { return 0; }
void NoteFocusChange() {}
void ApplyScreenSaverFlag() {}
void ApplyCursorVisibility() {}

// ---- window_events.h: no events arrive from a window system ----
void PumpWindowEvents() {}
int WindowEventDescriptor() { return -1; }
int PrepareWindowWait() { return -1; }

// ---- sdl_window.h ----
SDL_Window* SdlCreate(const char*, bool placed, int x, int y, int width, int height, DWORD, DWORD)
{
    // Without placed, the given x and y are ignored and the window sits at 0,0.
    auto window = std::make_unique<HeadlessWindow>(HeadlessWindow{placed ? x : 0, placed ? y : 0, width, height});
    // The address has to be taken before the move below, which leaves window empty.
    auto* handle = reinterpret_cast<SDL_Window*>(window.get());
    Windows()[handle] = std::move(window);
    // The position is not written down, so a 300x200 window placed at 10,20 reads "create 300x200
    // placed". Tests compare this text exactly.
    Note("create " + std::to_string(width) + "x" + std::to_string(height) + (placed ? " placed" : ""));
    return handle;
}
void SdlDestroy(SDL_Window* window)
{
    Note("destroy");
    // This frees the record. Asking for the position or size of the window afterwards makes at()
    // throw.
    Windows().erase(window);
}
void SdlShow(SDL_Window*) { Note("show"); }
void SdlHide(SDL_Window*) { Note("hide"); }
void SdlMinimize(SDL_Window*) { Note("minimize"); }
void SdlRestore(SDL_Window*) { Note("restore"); }
void SdlFocus(SDL_Window*) { Note("focus"); }
// The id is the low 32 bits of the record's address: 0x7f0012345678 gives 0x12345678.
std::uint32_t SdlId(SDL_Window* window) { return std::uint32_t(reinterpret_cast<std::uintptr_t>(window)); }
void SdlPosition(SDL_Window* window, int* x, int* y)
{
    *x = Windows().at(window)->x;
    *y = Windows().at(window)->y;
}
void SdlSize(SDL_Window* window, int* width, int* height)
{
    *width = Windows().at(window)->width;
    *height = Windows().at(window)->height;
}
// Borders of zero mean that a frame adds nothing to the size of the client area.
void SdlBorders(SDL_Window*, int* top, int* left, int* bottom, int* right) { *top = *left = *bottom = *right = 0; }

// ---- native_window.h: no native window exists ----
bool NativeWindowExists(void*, unsigned long) { return false; }
bool NativeWindowRect(void*, unsigned long, RECT*) { return false; }
bool NativeClientSize(void*, unsigned long, int*, int*) { return false; }
bool ReparentNativeWindow(void*, unsigned long, unsigned long, int, int) { return false; }
void QueueUnmapNotice(void*, unsigned long) {}
NativeErrorTrap::NativeErrorTrap(void* display) : display(display) {}
NativeErrorTrap::~NativeErrorTrap() = default;
bool NativeErrorTrap::Failed() { return false; }

} // namespace win32
