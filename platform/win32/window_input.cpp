/*
 * Turns SDL input and window events into Win32 messages and keeps the cursor state.
 * PumpWindowEvents, which acts on the video thread alone, drains SDL's queue into Translate, which
 * passes events on by kind; the translators find the target window by its SDL id and post to that
 * window's thread, while moves are sent at once. Presses are also noted in pressedSinceAsked,
 * which TakePressedSinceAsked reads and clears. The cursor calls change a counter and a current
 * handle, and ApplyCursorVisibility carries both over to SDL.
 */
#include "key_state.h"
#include "native_window.h"
#include "sdl_video.h"
#include "virtual_key.h"
#include "window_events.h"
#include "window_list.h"

#include <platform/debug_channel.h>
#include <platform/win32.h>

#include <SDL.h>
#include <SDL_syswm.h>

#include <array>
#include <atomic>

namespace win32 {
namespace {

// Keys and buttons by virtual-key code, for GetAsyncKeyState (video thread only).
std::array<bool, 256> pressedSinceAsked{};

// SDL button mask built up from the events in their order: left then right pressed gives 1 | 4 =
// 5, and releasing left leaves 4.
Uint32 buttonsDown = 0;

// The cursor shows while this is 0 or more: one ShowCursor(FALSE) takes it from 0 to -1 and hides
// it, the next TRUE brings it back.
std::atomic<int> cursorCount{0};
const HCURSOR ArrowCursor = reinterpret_cast<HCURSOR>(static_cast<std::uintptr_t>(0x200));
HCURSOR currentCursor = nullptr;

void NotePressed(int virtualKey)
{
    if (virtualKey > 0 && virtualKey < 256)
        pressedSinceAsked[virtualKey] = true;
}

WPARAM MouseKeyFlags(Uint32 buttons)
{
    WPARAM flags = 0;
    if (buttons & SDL_BUTTON_LMASK)
        flags |= MK_LBUTTON;
    if (buttons & SDL_BUTTON_RMASK)
        flags |= MK_RBUTTON;
    if (buttons & SDL_BUTTON_MMASK)
        flags |= MK_MBUTTON;
    SDL_Keymod mods = SDL_GetModState();
    if (mods & KMOD_SHIFT)
        flags |= MK_SHIFT;
    if (mods & KMOD_CTRL)
        flags |= MK_CONTROL;
    return flags;
}

// Each coordinate keeps its low 16 bits, so -1 travels as 0xFFFF and is -1 again when read as a
// signed 16-bit value.
LPARAM Position(int x, int y) { return MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)); }

void Post(const std::shared_ptr<Window>& window, UINT message, WPARAM wParam, LPARAM lParam)
{
    PostToThread(window->threadId, window->handle, message, wParam, lParam);
}

void TranslateKey(const SDL_KeyboardEvent& key)
{
    int virtualKey = VirtualKeyFromScancode(key.keysym.scancode);
    if (virtualKey == 0)
        return;
    const bool down = key.type == SDL_KEYDOWN;
    // Noted before the window is looked up, so a press counts even when its event belongs to no
    // window of ours.
    if (down)
        NotePressed(virtualKey);
    auto window = LookupWindowBySdlId(key.windowID);
    if (!window)
        return;
    // Testing VK_MENU as well keeps Alt's own press and release system keys whatever the modifier
    // state says.
    const bool alt = (key.keysym.mod & KMOD_ALT) != 0 || virtualKey == VK_MENU;
    // Keys pressed with Alt, and F10, are system keys, as on the platform.
    const bool system = alt || virtualKey == VK_F10;
    // Repeat count 1 in the low word, the low byte of SDL's scancode in bits 16 to 23: without
    // Alt, scancode 4 gives 0x00040001 for a first press and 0xC0040001 for the release.
    LPARAM lParam = 1 | (static_cast<LPARAM>(key.keysym.scancode & 0xFF) << 16);
    if (alt)
        lParam |= LPARAM(1) << 29;
    if (!down || key.repeat)
        lParam |= LPARAM(1) << 30;
    if (!down)
        lParam |= LPARAM(1) << 31;
    UINT message = down ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
    Post(window, message, static_cast<WPARAM>(virtualKey), lParam);
}

void TranslateButton(const SDL_MouseButtonEvent& button)
{
    const bool down = button.type == SDL_MOUSEBUTTONDOWN;
    // The buttons as they were right after this event, not as they are when it is translated.
    if (down)
        buttonsDown |= SDL_BUTTON(button.button);
    else
        buttonsDown &= ~SDL_BUTTON(button.button);
    UINT message;
    if (button.button == SDL_BUTTON_LEFT) {
        message = down ? WM_LBUTTONDOWN : WM_LBUTTONUP;
        if (down)
            NotePressed(VK_LBUTTON);
    } else if (button.button == SDL_BUTTON_RIGHT) {
        message = down ? WM_RBUTTONDOWN : WM_RBUTTONUP;
        if (down)
            NotePressed(VK_RBUTTON);
    } else {
        // Other buttons send no message, but their bit is kept in buttonsDown, so a held middle
        // button still shows as MK_MBUTTON in later left and right messages.
        return;
    }
    if (auto window = LookupWindowBySdlId(button.windowID))
        Post(window, message, MouseKeyFlags(buttonsDown), Position(button.x, button.y));
}

bool IsOurTopLevel(SDL_Window* sdl)
{
    if (sdl == nullptr)
        return false;
    auto window = LookupWindowBySdlId(SDL_GetWindowID(sdl));
    return window && (window->style & WS_CHILD) == 0;
}

void TranslateWindowEvent(const SDL_WindowEvent& event)
{
    auto window = LookupWindowBySdlId(event.windowID);
    if (!window)
        return;
    const bool topLevel = (window->style & WS_CHILD) == 0;
    switch (event.event) {
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SIZE_CHANGED: {
        std::lock_guard guard(WindowLock());
        window->needsPaint = true;
        break;
    }
    case SDL_WINDOWEVENT_MOVED:
        if (topLevel)
            SendToWindow(window, WM_MOVE, 0, Position(event.data1, event.data2));
        break;
    case SDL_WINDOWEVENT_CLOSE:
        Post(window, WM_CLOSE, 0, 0);
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        if (topLevel)
            Activate(window);
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        // Focus that moved to another window of ours keeps the application active.
        if (topLevel && GetActiveWindow() == window->handle && !IsOurTopLevel(SDL_GetKeyboardFocus()))
            Deactivate();
        break;
    case SDL_WINDOWEVENT_MINIMIZED: {
        {
            // The inner block frees WindowLock before Deactivate is called; the mutex is not
            // recursive, so code reached from there could not take it again.
            std::lock_guard guard(WindowLock());
            window->minimized = true;
        }
        if (GetActiveWindow() == window->handle)
            Deactivate();
        break;
    }
    case SDL_WINDOWEVENT_RESTORED: {
        bool wasMinimized;
        {
            std::lock_guard guard(WindowLock());
            wasMinimized = window->minimized;
            window->minimized = false;
        }
        // SDL also reports a restore when a maximized window goes back to normal size; only a
        // return from minimized activates.
        if (wasMinimized && topLevel)
            Activate(window);
        break;
    }
    default:
        break;
    }
}

void TranslateNativeEvent(const SDL_SysWMmsg& message)
{
    // msg is a union, so its x11 member may be read only for this subsystem.
    if (message.subsystem != SDL_SYSWM_X11)
        return;
    const XEvent& event = message.msg.x11.event;
    if (event.type == FocusIn || event.type == FocusOut) {
        NoteFocusChange();
    } else if (event.type == DestroyNotify) {
        // A native parent that went away took our child window with it.
        if (auto window = LookupWindowByNative(event.xdestroywindow.window))
            DestroyLostWindow(window);
    }
}

void Translate(const SDL_Event& event)
{
    switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        TranslateKey(event.key);
        break;
    case SDL_MOUSEMOTION:
        if (auto window = LookupWindowBySdlId(event.motion.windowID))
            Post(window, WM_MOUSEMOVE, MouseKeyFlags(event.motion.state), Position(event.motion.x, event.motion.y));
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        TranslateButton(event.button);
        break;
    case SDL_WINDOWEVENT:
        TranslateWindowEvent(event.window);
        break;
    case SDL_SYSWMEVENT:
        TranslateNativeEvent(*event.syswm.msg);
        break;
    default:
        break;
    }
}

} // namespace

// Reading clears the mark, so a key pressed and released between two calls is reported once. The
// index is not checked here: virtualKey must lie in 0 to 255.
bool TakePressedSinceAsked(int virtualKey)
{
    const bool pressed = pressedSinceAsked[virtualKey];
    pressedSinceAsked[virtualKey] = false;
    return pressed;
}

void PumpWindowEvents()
{
    if (!IsVideoThread())
        return;
    if (HasForeignChildren() && SdlNativeDisplay()) {
        // SDL may still address a child whose foreign parent took it away.
        NativeErrorTrap trap(SdlNativeDisplay());
        SDL_PumpEvents();
    } else {
        SDL_PumpEvents();
    }
    SDL_Event events[64];
    int count;
    // Takes up to 64 events a round: 150 waiting ones come as 64, 64 and 22, and a count of 0, or
    // -1 on an error, ends the loop.
    while ((count = SDL_PeepEvents(events, 64, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT)) > 0)
        for (int i = 0; i < count; ++i)
            Translate(events[i]);
}

void ApplyCursorVisibility()
{
    // Before video runs, the counter and the handle are merely kept; a later call applies them.
    if (!SDL_WasInit(SDL_INIT_VIDEO))
        return;
    SDL_ShowCursor(cursorCount >= 0 ? SDL_ENABLE : SDL_DISABLE);
    if (currentCursor == ArrowCursor)
        SDL_SetCursor(SDL_GetDefaultCursor());
}

} // namespace win32

BOOL GetCursorPos(POINT* point)
{
    const platform::DebugCall call(platform::DebugChannel::win32, "GetCursorPos", point);
    if (point == nullptr || !win32::StartVideo()) {
        SetLastError(call.Failed(point ? ERROR_ACCESS_DENIED : ERROR_INVALID_PARAMETER));
        return FALSE;
    }
    int x = 0;
    int y = 0;
    SDL_GetGlobalMouseState(&x, &y);
    point->x = x;
    point->y = y;
    return TRUE;
}

int ShowCursor(BOOL show)
{
    int count = show ? ++win32::cursorCount : --win32::cursorCount;
    win32::ApplyCursorVisibility();
    return count;
}

HCURSOR LoadCursorA(HINSTANCE, LPCSTR name)
{
    const platform::DebugCall call(platform::DebugChannel::win32, "LoadCursorA", name);
    // Compares the pointer itself, as IDC_ARROW is a resource number and not a string.
    if (name != IDC_ARROW) {
        SetLastError(call.Failed(ERROR_RESOURCE_NAME_NOT_FOUND));
        return nullptr;
    }
    return win32::ArrowCursor;
}

HCURSOR SetCursor(HCURSOR cursor)
{
    HCURSOR previous = win32::currentCursor;
    win32::currentCursor = cursor;
    win32::ApplyCursorVisibility();
    return previous;
}
