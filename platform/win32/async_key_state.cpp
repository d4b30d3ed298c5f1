// GetAsyncKeyState: whether a key is down now (bit 0x8000) and whether it went down since the
// previous call for that key (bit 1), so that a poll that sees 0x8001 acts once per press.
// It lives apart from the window input so that a program's tests can supply their own.
#include "key_state.h"
#include "virtual_key.h"
#include "sdl_video.h"

#include <platform/win32.h>

#include <SDL.h>

#include <array>

namespace win32 {
namespace {

std::array<bool, 256> downWhenAsked{};

bool IsDownNow(int virtualKey)
{
    if (virtualKey == VK_LBUTTON || virtualKey == VK_RBUTTON) {
        Uint32 buttons = SDL_GetMouseState(nullptr, nullptr);
        return (buttons & (virtualKey == VK_LBUTTON ? SDL_BUTTON_LMASK : SDL_BUTTON_RMASK)) != 0;
    }
    int count = 0;
    const Uint8* keys = SDL_GetKeyboardState(&count);
    for (int scancode = 0; scancode < count; ++scancode)
        if (keys[scancode] && VirtualKeyFromScancode(static_cast<SDL_Scancode>(scancode)) == virtualKey)
            return true;
    return false;
}

} // namespace
} // namespace win32

SHORT GetAsyncKeyState(int virtualKey)
{
    if (virtualKey <= 0 || virtualKey > 255 || !win32::IsVideoThread())
        return 0;
    SDL_PumpEvents();
    const bool down = win32::IsDownNow(virtualKey);
    const bool pressed = win32::TakePressedSinceAsked(virtualKey) || (down && !win32::downWhenAsked[virtualKey]);
    win32::downWhenAsked[virtualKey] = down;
    return static_cast<SHORT>((down ? 0x8000 : 0) | (pressed ? 1 : 0));
}
