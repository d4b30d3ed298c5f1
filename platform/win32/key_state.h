// The keys pressed since GetAsyncKeyState last asked about them, noted as the window events
// arrive (video thread only).
#pragma once

namespace win32 {

// Whether the key (1 to 255) went down since the previous call for it; the note is cleared.
bool TakePressedSinceAsked(int virtualKey);

} // namespace win32
