/*
 * Stands in for the Win32 key query: it logs the asked key, then looks it up, so keys that were
 * not pressed also reach the log.
 */
#include "FakeKeys.h"

#include <platform/win32.h>

#include <map>

namespace fakekeys {
namespace {

std::map<int, bool> down; // key: pressed since the last poll
std::vector<int> polled;

} // namespace

void Press(int virtualKey) { down[virtualKey] = true; }

void ReleaseAll()
{
    down.clear();
    polled.clear();
}

const std::vector<int>& Polled() { return polled; }

} // namespace fakekeys

SHORT GetAsyncKeyState(int virtualKey)
{
    fakekeys::polled.push_back(virtualKey);
    auto it = fakekeys::down.find(virtualKey);
    if (it == fakekeys::down.end())
        return 0;
    const bool pressed = it->second;
    // The entry stays in the map, so the key still reads as down.
    it->second = false;
    return static_cast<SHORT>(0x8000 | (pressed ? 1 : 0));
}
