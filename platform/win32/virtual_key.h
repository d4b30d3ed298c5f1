// Windows virtual-key codes of SDL's keys (their position on a US keyboard).
#pragma once

#include <SDL_scancode.h>

namespace win32 {

// 0 for a key that has no virtual-key code.
int VirtualKeyFromScancode(SDL_Scancode scancode);

} // namespace win32
