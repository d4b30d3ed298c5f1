// The keyboard as the lake's editor polls it: keys the test presses answer GetAsyncKeyState
// with 0x8001 (down, and pressed since the last poll) once, then 0x8000 while held.
#pragma once

#include <vector>

namespace fakekeys {

void Press(int virtualKey);
void ReleaseAll();
// Keys polled since the last ReleaseAll, in polling order.
const std::vector<int>& Polled();

} // namespace fakekeys
