/*
 * Answers the Win32 calls of a program under test from memory, with no desktop behind them. Two
 * stores hold all state: the public one that tests read and set through Get(), and a private one
 * with window classes, windows and the message queue. RegisterClassA keeps a procedure by class
 * name, CreateWindowExA copies it into a new window, and Send calls it at once for creation,
 * destruction and dispatch. PostMessageA only queues, and PeekMessageA or GetMessageA takes the
 * message later. Nothing here locks, so one thread has to make the calls, and Reset puts both
 * stores back to their defaults between tests.
 */
#include <testing/FakeWin32.h>

#include <deque>
#include <map>

namespace fakewin32 {
namespace {

// DestroyWindow only clears alive. The entry stays in the map, so iterators held across a window
// procedure remain valid and the properties can still be read afterwards.
struct Window {
    WNDPROC proc = nullptr;
    std::map<std::string, HANDLE> props;
    bool alive = true;
};

struct Internals {
    std::map<std::string, WNDPROC> classes;
    std::map<HWND, Window> windows;
    std::deque<MSG> queue;
    // Counts up with each window, 0x100 then 0x101, so a handle is neither null nor reused before
    // the next Reset.
    std::uintptr_t nextWindow = 0x100;
};

Internals& Inside()
{
    static Internals internals;
    return internals;
}

// Finds the oldest message that fits. A null filter takes the front of the queue; a window filter
// skips the rest without removing it. With a WM_QUIT (null window) ahead of a message for 0x100,
// filter 0x100 yields the second and leaves the quit waiting. On false, msg is untouched.
bool TakeMessage(MSG* msg, HWND filter, bool remove)
{
    auto& queue = Inside().queue;
    for (auto it = queue.begin(); it != queue.end(); ++it) {
        if (filter && it->hwnd != filter)
            continue;
        *msg = *it;
        // Erasing invalidates the iterator, so the loop must end here.
        if (remove)
            queue.erase(it);
        return true;
    }
    return false;
}

// Runs the window procedure before returning. An unknown or destroyed window, or one without a
// procedure, yields 0.
LRESULT Send(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto it = Inside().windows.find(window);
    if (it == Inside().windows.end() || !it->second.alive || !it->second.proc)
        return 0;
    return it->second.proc(window, message, wParam, lParam);
}

}  // namespace

State& Get()
{
    static State state;
    return state;
}

void Reset()
{
    // Assigns over the existing objects, so references from Get() stay valid, while the callbacks
    // and the log are cleared.
    Get() = State{};
    Inside() = Internals{};
}

bool IsLiveWindow(HWND window)
{
    auto it = Inside().windows.find(window);
    return it != Inside().windows.end() && it->second.alive;
}

}  // namespace fakewin32

using fakewin32::Get;
using fakewin32::Inside;

BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency)
{
    if (!Get().hasCounter)
        return FALSE;
    frequency->QuadPart = Get().counterFrequency;
    return TRUE;
}

BOOL QueryPerformanceCounter(LARGE_INTEGER* count)
{
    count->QuadPart = Get().counter;
    return Get().hasCounter;
}

DWORD GetTickCount() { return Get().tick; }

// The duration is ignored and no clock moves unless onSleep moves it. The count rises first, so
// the callback sees 1 on the first call.
void Sleep(DWORD)
{
    ++Get().sleeps;
    if (Get().onSleep)
        Get().onSleep();
}

HGDIOBJ GetStockObject(int) { return nullptr; }

// Keeps no display count: showing gives 0 and hiding gives -1, so a loop that waits for the sign
// to change ends after one call.
int ShowCursor(BOOL show)
{
    Get().log.push_back(show ? "ShowCursor 1" : "ShowCursor 0");
    return show ? 0 : -1;
}

ATOM RegisterClassA(const WNDCLASSA* windowClass)
{
    Inside().classes[windowClass->lpszClassName] = windowClass->lpfnWndProc;
    Get().log.push_back(std::string("RegisterClassA ") + windowClass->lpszClassName);
    return 1;
}

BOOL UnregisterClassA(LPCSTR className, HINSTANCE)
{
    Get().log.push_back(std::string("UnregisterClassA ") + className);
    return Inside().classes.erase(className) ? TRUE : FALSE;
}

HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                     int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID parameter)
{
    // Logged before the class lookup, so a failed attempt shows up too.
    Get().log.push_back(std::string("CreateWindowExA ") + className);
    auto cls = Inside().classes.find(className);
    if (cls == Inside().classes.end())
        return nullptr;
    HWND window = reinterpret_cast<HWND>(Inside().nextWindow++);
    // The entry must exist before the first Send, which looks the window up by handle. The
    // procedure is copied, so unregistering the class later leaves this window working.
    Inside().windows[window].proc = cls->second;
    // The structure's order is height before width and y before x. It lives on this stack frame,
    // so a window procedure may use the pointer only during WM_CREATE.
    CREATESTRUCTA create{parameter,  instance,  menu,   parent, height, width, y, x, static_cast<LONG>(style),
                         windowName, className, exStyle};
    fakewin32::Send(window, WM_CREATE, 0, reinterpret_cast<LPARAM>(&create));
    // The position comes from the test's state, not from x and y. Each half keeps 16 bits: -5
    // travels as 0xFFFB and reads as -5 again once taken as a signed short.
    fakewin32::Send(window, WM_MOVE, 0, MAKELPARAM(static_cast<WORD>(Get().windowX), static_cast<WORD>(Get().windowY)));
    if (style & WS_VISIBLE)
        fakewin32::Send(window, WM_ACTIVATEAPP, 1, 0);
    return window;
}

BOOL DestroyWindow(HWND window)
{
    Get().log.push_back("DestroyWindow");
    auto it = Inside().windows.find(window);
    if (it == Inside().windows.end() || !it->second.alive)
        return FALSE;
    // Has to come before alive is cleared, because Send ignores dead windows.
    fakewin32::Send(window, WM_DESTROY, 0, 0);
    it->second.alive = false;
    return TRUE;
}

LRESULT DefWindowProcA(HWND window, UINT message, WPARAM, LPARAM)
{
    if (message == WM_CLOSE)
        DestroyWindow(window);
    return 0;
}

BOOL SetPropA(HWND window, LPCSTR name, HANDLE data)
{
    Inside().windows[window].props[name] = data;
    return TRUE;
}

HANDLE GetPropA(HWND window, LPCSTR name)
{
    auto it = Inside().windows.find(window);
    if (it == Inside().windows.end())
        return nullptr;
    auto prop = it->second.props.find(name);
    return prop == it->second.props.end() ? nullptr : prop->second;
}

BOOL GetClientRect(HWND, LPRECT rect)
{
    *rect = Get().clientRect;
    return TRUE;
}

BOOL GetCursorPos(POINT* point)
{
    *point = Get().cursor;
    return TRUE;
}

BOOL PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    Inside().queue.push_back(MSG{window, message, wParam, lParam, 0, {0, 0}});
    return TRUE;
}

// Queued behind the messages already waiting, and with a null window, so only a read without a
// window filter can take it.
void PostQuitMessage(int exitCode) { PostMessageA(nullptr, WM_QUIT, static_cast<WPARAM>(exitCode), 0); }

BOOL PeekMessageA(LPMSG msg, HWND window, UINT, UINT, UINT removeFlags)
{
    return fakewin32::TakeMessage(msg, window, (removeFlags & PM_REMOVE) != 0) ? TRUE : FALSE;
}

BOOL GetMessageA(LPMSG msg, HWND window, UINT, UINT)
{
    ++Get().getMessageCalls;
    // Tries three times: the queue as it is, again after onEmptyQueue had one chance to post, and
    // finally with a WM_CLOSE posted for the same filter, which the last take is sure to find.
    if (!fakewin32::TakeMessage(msg, window, true)) {
        if (Get().onEmptyQueue)
            Get().onEmptyQueue();
        if (!fakewin32::TakeMessage(msg, window, true)) {
            PostMessageA(window, WM_CLOSE, 0, 0);
            fakewin32::TakeMessage(msg, window, true);
        }
    }
    return msg->message == WM_QUIT ? FALSE : TRUE;
}

LRESULT DispatchMessageA(const MSG* msg) { return fakewin32::Send(msg->hwnd, msg->message, msg->wParam, msg->lParam); }

BOOL TranslateMessage(const MSG*) { return FALSE; }

HRESULT WINAPI DirectDrawCreate(GUID*, LPDIRECTDRAW* directDraw, IUnknown*)
{
    // A negative HRESULT means failure. Other values hand out the test's object as it is, with no
    // AddRef.
    if (Get().directDrawCreateResult < 0) {
        *directDraw = nullptr;
        return Get().directDrawCreateResult;
    }
    *directDraw = Get().directDraw;
    return Get().directDrawCreateResult;
}
