// A small scripted window system for the framework's unit tests: windows with their window
// procedures and properties, one message queue, a settable counter and tick count, and the
// DirectDraw object that DirectDrawCreate hands out. It keeps the contracts the framework relies
// on: WM_CREATE, WM_MOVE and (for a visible window) WM_ACTIVATEAPP 1 arrive during window
// creation, and message calls that name a window never see thread messages.
#pragma once

#include <platform/ddraw.h>
#include <platform/win32.h>

#include <functional>
#include <string>
#include <vector>

namespace fakewin32 {

struct State {
    std::vector<std::string> log;  // RegisterClassA, CreateWindowExA, DestroyWindow, UnregisterClassA, ShowCursor
    bool hasCounter = true;
    std::int64_t counterFrequency = 1000000;
    std::int64_t counter = 0;
    DWORD tick = 0;
    POINT cursor{0, 0};
    RECT clientRect{0, 0, 0, 0};  // what GetClientRect answers
    int windowX = 0;              // where new windows appear (the WM_MOVE they get)
    int windowY = 0;
    IDirectDraw* directDraw = nullptr;  // what DirectDrawCreate hands out
    HRESULT directDrawCreateResult = 0;
    // Called by GetMessageA when no message for its window waits; it may post one. When it
    // posts nothing, the window gets WM_CLOSE so that a loop under test cannot hang.
    std::function<void()> onEmptyQueue;
    // Called before each Sleep returns, once per frame-loop pass.
    std::function<void()> onSleep;
    int sleeps = 0;
    int getMessageCalls = 0;
};

State& Get();
void Reset();
bool IsLiveWindow(HWND window);

}  // namespace fakewin32
