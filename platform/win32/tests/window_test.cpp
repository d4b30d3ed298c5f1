/*
 * Tests windows, messages, input, painting and message boxes of the platform layer against a real
 * X server, with xdotool supplying the keys and the mouse. The window procedure appends each
 * message it receives to one global list. The fixture empties that list and registers the window
 * class before each of its tests; a test then creates a window, provokes something, pumps the
 * queue if the messages are not sent directly, and searches the list. Since the list keeps
 * growing, a test must clear it before waiting for a second message of the same kind.
 */
#include <gtest/gtest.h>

#include <platform/win32.h>
#include <platform/win32_sdl.h>

#include <SDL.h>
// After the test framework, whose names the X11 macros would otherwise replace.
#include <X11/Xlib.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <sys/resource.h>
#include <thread>
#include <vector>

namespace {

// One message as the window procedure got it. The lParam of a recorded WM_CREATE points to data
// that is valid only during that call, so it must not be followed later.
struct Received {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// These are globals because the window procedure is a plain function without access to the
// fixture. SetUp resets the list and createResult, while the other two keep their last value until
// the next WM_CREATE.
std::vector<Received> received;
LPVOID createParameter = nullptr;
bool createSawProperty = false;
// The answer to WM_CREATE: 0 accepts the window, -1 refuses it.
LRESULT createResult = 0;

// Records first and handles afterwards, so the list shows a message before those that its handling
// causes. WM_CREATE stores the create parameter as a property and reads it back at once, which
// shows that properties work while the window is still being created. The rest goes to
// DefWindowProcA, whose closing and painting behaviour some tests rely on.
LRESULT CALLBACK RecordingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    received.push_back({hwnd, message, wParam, lParam});
    if (message == WM_CREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTA*>(lParam);
        createParameter = create->lpCreateParams;
        SetPropA(hwnd, "DX6APPPTR", create->lpCreateParams);
        createSawProperty = GetPropA(hwnd, "DX6APPPTR") == create->lpCreateParams;
        return createResult;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

// Real input through the X server, as a user would give it.
void Xdotool(const std::string& arguments)
{
    std::string command = "xdotool " + arguments;
    // A failed assertion marks the test as failed but leaves only this helper, so the calling test
    // goes on.
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

// Registers the class for each test and removes it afterwards. A test has to destroy its windows
// before it ends: a class with live windows cannot be unregistered, and the next SetUp would then
// fail because the class exists.
class Windows : public ::testing::Test {
protected:
    void SetUp() override
    {
        received.clear();
        createResult = 0;
        WNDCLASSA windowClass{};
        windowClass.lpfnWndProc = RecordingProc;
        windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
        windowClass.lpszClassName = "DX6APP";
        ASSERT_NE(RegisterClassA(&windowClass), 0);
    }
    // The result is not checked, since a test may have unregistered the class itself.
    void TearDown() override { UnregisterClassA("DX6APP", nullptr); }

    // Passes the fixture as the create parameter, so a test can compare what WM_CREATE received
    // with its own this pointer.
    HWND CreatePopup(int x = 100, int y = 100, int width = 320, int height = 240, DWORD extra = 0)
    {
        return CreateWindowExA(WS_EX_TOPMOST, "DX6APP", "DirectX6 Application", WS_POPUP | WS_VISIBLE | extra, x, y,
                               width, height, nullptr, nullptr, GetModuleHandleA(nullptr), this);
    }

    // Takes and dispatches the window's messages until one of that id arrived (at most 3 s).
    bool PumpUntil(HWND hwnd, UINT message, Received* found = nullptr)
    {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        while (std::chrono::steady_clock::now() < deadline) {
            MSG msg;
            // Empties the queue before searching, so messages queued behind the wanted one are
            // recorded too.
            while (PeekMessageA(&msg, hwnd, 0, 0, PM_REMOVE)) {
                DispatchMessageA(&msg);
                TranslateMessage(&msg);
            }
            // Searches the whole list from its start, whatever window a message belongs to. A
            // match recorded before this call therefore counts, and found receives the oldest one.
            for (const Received& r : received) {
                if (r.message == message) {
                    if (found)
                        *found = r;
                    return true;
                }
            }
            Sleep(10);
        }
        return false;
    }

    // Returns copies, so the result stays valid when the list is cleared or grows.
    std::vector<Received> Only(UINT message) const
    {
        std::vector<Received> matching;
        for (const Received& r : received)
            if (r.message == message)
                matching.push_back(r);
        return matching;
    }
};

TEST_F(Windows, CreateSendsWmCreateWithTheParameterThenMoveAndActivation)
{
    HWND hwnd = CreatePopup(40, 30);
    ASSERT_NE(hwnd, nullptr);
    EXPECT_EQ(createParameter, this);
    EXPECT_TRUE(createSawProperty);
    EXPECT_EQ(GetPropA(hwnd, "dx6appptr"), this) << "property names ignore case";
    // Nothing has been pumped yet, so these messages were all sent directly while CreateWindowExA
    // ran.
    ASSERT_GE(received.size(), 3u);
    EXPECT_EQ(received[0].message, WM_CREATE);
    EXPECT_EQ(received[1].message, WM_MOVE);
    // WM_MOVE packs x into the low word and y into the high word.
    EXPECT_EQ(LOWORD(received[1].lParam), 40);
    EXPECT_EQ(HIWORD(received[1].lParam), 30);
    auto activations = Only(WM_ACTIVATEAPP);
    ASSERT_EQ(activations.size(), 1u) << "activated at once, without a window manager";
    EXPECT_EQ(activations[0].wParam, static_cast<WPARAM>(TRUE));
    EXPECT_EQ(GetActiveWindow(), hwnd);
    EXPECT_FALSE(IsIconic(hwnd));

    SDL_Window* sdl = Win32SdlWindow(hwnd);
    ASSERT_NE(sdl, nullptr);
    EXPECT_TRUE(SDL_GetWindowFlags(sdl) & SDL_WINDOW_OPENGL);
    RECT client;
    ASSERT_TRUE(GetClientRect(hwnd, &client));
    EXPECT_EQ(client.right, 320);
    EXPECT_EQ(client.bottom, 240);
    RECT outer;
    ASSERT_TRUE(GetWindowRect(hwnd, &outer));
    EXPECT_EQ(outer.left, 40);
    EXPECT_EQ(outer.top, 30);
    // A popup has no frame, so the outer edges are position plus client size: 40 + 320 = 360 and
    // 30 + 240 = 270.
    EXPECT_EQ(outer.right, 360);
    EXPECT_EQ(outer.bottom, 270);
    EXPECT_TRUE(DestroyWindow(hwnd));
    EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_EQ(Win32SdlWindow(hwnd), nullptr);
    EXPECT_EQ(Only(WM_DESTROY).size(), 1u);
}

TEST_F(Windows, RefusedCreationGivesNoWindow)
{
    createResult = -1;
    EXPECT_EQ(CreatePopup(), nullptr);
    // The refused window had already received WM_CREATE, so it still gets WM_DESTROY, but it is
    // never activated.
    EXPECT_EQ(Only(WM_DESTROY).size(), 1u);
    EXPECT_EQ(Only(WM_ACTIVATEAPP).size(), 0u);
    EXPECT_EQ(CreateWindowExA(0, "NOCLASS", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_CANNOT_FIND_WND_CLASS);
    EXPECT_FALSE(UnregisterClassA("NOCLASS", nullptr));
}

TEST_F(Windows, ClassWithWindowsCannotBeUnregistered)
{
    WNDCLASSA again{};
    again.lpfnWndProc = RecordingProc;
    // Class names ignore case, so this collides with the class from SetUp.
    again.lpszClassName = "dx6app";
    EXPECT_EQ(RegisterClassA(&again), 0);
    EXPECT_EQ(GetLastError(), ERROR_CLASS_ALREADY_EXISTS);
    HWND hwnd = CreatePopup();
    EXPECT_FALSE(UnregisterClassA("DX6APP", nullptr));
    DestroyWindow(hwnd);
    EXPECT_TRUE(UnregisterClassA("DX6APP", nullptr));
}

struct KeyCase {
    const char* xdotoolKey;
    WPARAM virtualKey;
};

TEST_F(Windows, KeysArriveAsKeyMessagesWithVirtualKeyCodes)
{
    HWND hwnd = CreatePopup();
    ASSERT_NE(hwnd, nullptr);
    // Letters and digits have their upper-case ASCII code as virtual key. Function keys are
    // consecutive, so F5 is VK_F1 + 4, and the left Shift and Control keys arrive as the general
    // codes.
    const KeyCase cases[] = {
        {"a", 'A'}, {"z", 'Z'}, {"5", '5'}, {"Escape", VK_ESCAPE}, {"Return", VK_RETURN}, {"space", VK_SPACE},
        {"F5", VK_F1 + 4}, {"Left", VK_LEFT}, {"Down", VK_DOWN}, {"Shift_L", VK_SHIFT}, {"Control_L", VK_CONTROL},
        {"KP_Add", VK_ADD}, {"minus", VK_OEM_MINUS},
    };
    for (const KeyCase& c : cases) {
        // Without this, PumpUntil would find the WM_KEYUP of the previous key and return at once.
        received.clear();
        Xdotool(std::string("key ") + c.xdotoolKey);
        ASSERT_TRUE(PumpUntil(hwnd, WM_KEYUP)) << c.xdotoolKey;
        auto downs = Only(WM_KEYDOWN);
        auto ups = Only(WM_KEYUP);
        ASSERT_EQ(downs.size(), 1u) << c.xdotoolKey;
        EXPECT_EQ(downs[0].hwnd, hwnd);
        EXPECT_EQ(downs[0].wParam, c.virtualKey) << c.xdotoolKey;
        EXPECT_EQ(ups[0].wParam, c.virtualKey) << c.xdotoolKey;
        // Bit 31 of lParam is the transition state: 0 for a press, 1 for a release.
        EXPECT_EQ(downs[0].lParam & (LPARAM(1) << 31), 0);
        EXPECT_NE(ups[0].lParam & (LPARAM(1) << 31), 0);
    }
    DestroyWindow(hwnd);
}

TEST_F(Windows, MouseMovesAndClicksArriveInClientCoordinates)
{
    HWND hwnd = CreatePopup(100, 120, 320, 240);
    ASSERT_NE(hwnd, nullptr);
    // Brings the pointer to a known place inside the window first, so the next command is a real
    // movement of 7 by 13 pixels.
    Xdotool("mousemove 150 150");
    Received move{};
    ASSERT_TRUE(PumpUntil(hwnd, WM_MOUSEMOVE, &move));
    received.clear();
    Xdotool("mousemove 157 163");
    ASSERT_TRUE(PumpUntil(hwnd, WM_MOUSEMOVE, &move));
    // Client coordinates are the screen position less the window's corner: 157 - 100 = 57 and 163
    // - 120 = 43.
    EXPECT_EQ(LOWORD(move.lParam), 57);
    EXPECT_EQ(HIWORD(move.lParam), 43);

    Xdotool("click 1");
    Received click{};
    ASSERT_TRUE(PumpUntil(hwnd, WM_LBUTTONDOWN, &click));
    EXPECT_EQ(LOWORD(click.lParam), 57);
    EXPECT_EQ(HIWORD(click.lParam), 43);
    EXPECT_TRUE(click.wParam & MK_LBUTTON);
    Xdotool("click 3");
    ASSERT_TRUE(PumpUntil(hwnd, WM_RBUTTONDOWN, &click));
    EXPECT_EQ(LOWORD(click.lParam), 57);

    POINT cursor;
    // GetCursorPos gives screen coordinates, so nothing is subtracted here.
    ASSERT_TRUE(GetCursorPos(&cursor));
    EXPECT_EQ(cursor.x, 157);
    EXPECT_EQ(cursor.y, 163);
    DestroyWindow(hwnd);
}

TEST_F(Windows, WindowFilterNeverReturnsThreadMessages)
{
    HWND hwnd = CreatePopup();
    ASSERT_NE(hwnd, nullptr);
    MSG msg;
    // Removes what creation left in the queue, so that the calls below see only the messages
    // posted here.
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageA(&msg);
    PostThreadMessageA(GetCurrentThreadId(), WM_USER + 1, 0, 0);
    // Both thread messages are posted before the window's own message, so a filter that ignored
    // the window would return one of them first.
    PostQuitMessage(0);
    ASSERT_TRUE(PostMessageA(hwnd, WM_USER + 2, 0, 0));
    ASSERT_EQ(GetMessageA(&msg, hwnd, 0, 0), 1);
    EXPECT_EQ(msg.message, WM_USER + 2);
    EXPECT_EQ(msg.hwnd, hwnd);
    EXPECT_FALSE(PeekMessageA(&msg, hwnd, 0, 0, PM_REMOVE)) << "neither the thread message nor WM_QUIT";
    // The handle -1 selects only messages that belong to no window.
    ASSERT_TRUE(PeekMessageA(&msg, reinterpret_cast<HWND>(-1), 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_USER + 1);
    EXPECT_EQ(GetMessageA(&msg, nullptr, 0, 0), 0);
    EXPECT_EQ(msg.message, WM_QUIT);
    DestroyWindow(hwnd);
}

TEST_F(Windows, ShownWindowGetsOnePaintUntilValidated)
{
    HWND hwnd = CreatePopup();
    MSG msg;
    // Only looks, without removing, and the equal limits restrict the search to WM_PAINT. The
    // request stays until BeginPaint validates the window.
    ASSERT_TRUE(PeekMessageA(&msg, hwnd, WM_PAINT, WM_PAINT, PM_NOREMOVE));
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(hwnd, &paint);
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(WindowFromDC(dc), hwnd);
    EXPECT_EQ(paint.rcPaint.right, 320);
    EndPaint(hwnd, &paint);
    EXPECT_FALSE(PeekMessageA(&msg, hwnd, WM_PAINT, WM_PAINT, PM_REMOVE));
    DestroyWindow(hwnd);
}

TEST_F(Windows, GetMessageSleepsUntilInputArrives)
{
    HWND hwnd = CreatePopup();
    MSG msg;
    while (PeekMessageA(&msg, hwnd, 0, 0, PM_REMOVE))
        DispatchMessageA(&msg);
    rusage before;
    // Counts the processor time of this thread alone, so the typist thread does not distort it.
    getrusage(RUSAGE_THREAD, &before);
    auto start = std::chrono::steady_clock::now();
    std::thread typist([] { std::system("sleep 0.6; xdotool key b"); });
    bool gotKey = false;
    // GetMessageA gives 0 for WM_QUIT and -1 for an error, and both end the loop. Other messages
    // may come before the key.
    while (!gotKey && GetMessageA(&msg, hwnd, 0, 0) > 0) {
        gotKey = msg.message == WM_KEYDOWN;
        DispatchMessageA(&msg);
    }
    typist.join();
    auto waited = std::chrono::steady_clock::now() - start;
    rusage after;
    getrusage(RUSAGE_THREAD, &after);
    // Seconds and microseconds are subtracted separately, and a negative microsecond part corrects
    // the sum: from 1.9 s to 2.1 s gives 1 - 0.8 = 0.2.
    double cpu = (after.ru_utime.tv_sec - before.ru_utime.tv_sec) + (after.ru_stime.tv_sec - before.ru_stime.tv_sec) +
                 ((after.ru_utime.tv_usec - before.ru_utime.tv_usec) + (after.ru_stime.tv_usec - before.ru_stime.tv_usec)) / 1e6;
    EXPECT_TRUE(gotKey);
    EXPECT_EQ(msg.wParam, static_cast<WPARAM>('B'));
    // Kept below the typist's delay of 600 ms. A shorter wait would mean that the loop ended
    // before the key was sent.
    EXPECT_GE(waited, std::chrono::milliseconds(500));
    EXPECT_LT(cpu, 0.2) << "the wait does not spin";
    DestroyWindow(hwnd);
}

TEST_F(Windows, LosingFocusDeactivatesTheApplication)
{
    HWND hwnd = CreatePopup();
    ASSERT_EQ(GetActiveWindow(), hwnd);
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    Window other = XCreateSimpleWindow(display, DefaultRootWindow(display), 600, 600, 50, 50, 0, 0, 0);
    XMapWindow(display, other);
    // xdotool has its own connection, so the server must have processed the new window before its
    // id is handed over.
    XSync(display, False);
    Xdotool("windowfocus " + std::to_string(other));
    bool deactivated = false;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (!deactivated && std::chrono::steady_clock::now() < deadline) {
        // No WM_NULL is expected, so this simply pumps messages for the full 3 s, and the outer
        // loop normally runs once.
        PumpUntil(hwnd, WM_NULL);
        // The list still holds the activation from creation, so the loop looks for any message
        // with FALSE.
        for (const Received& r : Only(WM_ACTIVATEAPP))
            deactivated = deactivated || r.wParam == FALSE;
    }
    EXPECT_TRUE(deactivated);
    EXPECT_EQ(GetActiveWindow(), nullptr);

    received.clear();
    ShowWindow(hwnd, SW_SHOW);
    auto activations = Only(WM_ACTIVATEAPP);
    ASSERT_FALSE(activations.empty());
    EXPECT_EQ(activations.back().wParam, static_cast<WPARAM>(TRUE));
    MSG msg;
    EXPECT_TRUE(PeekMessageA(&msg, hwnd, WM_PAINT, WM_PAINT, PM_NOREMOVE))
        << "a reactivated window is painted again, so a loop blocked on its messages wakes";
    XDestroyWindow(display, other);
    XCloseDisplay(display);
    DestroyWindow(hwnd);
}

TEST_F(Windows, MinimisingDeactivates)
{
    HWND hwnd = CreatePopup();
    // Drops the activation from creation, so the single message counted below is the deactivation.
    received.clear();
    ShowWindow(hwnd, SW_MINIMIZE);
    EXPECT_TRUE(IsIconic(hwnd));
    auto activations = Only(WM_ACTIVATEAPP);
    ASSERT_EQ(activations.size(), 1u);
    EXPECT_EQ(activations[0].wParam, static_cast<WPARAM>(FALSE));
    EXPECT_EQ(GetActiveWindow(), nullptr);
    DestroyWindow(hwnd);
}

TEST_F(Windows, AltF4ClosesAWindowWithASystemMenu)
{
    HWND hwnd = CreatePopup(100, 100, 320, 240, WS_SYSMENU);
    ASSERT_NE(hwnd, nullptr);
    Xdotool("key alt+F4");
    // RecordingProc passes WM_CLOSE on to DefWindowProcA, which destroys the window, so the test
    // needs no DestroyWindow.
    EXPECT_TRUE(PumpUntil(hwnd, WM_CLOSE));
    EXPECT_TRUE(Only(WM_KEYDOWN).empty()) << "keys with Alt are system keys";
    EXPECT_FALSE(IsWindow(hwnd)) << "DefWindowProcA destroyed it";
}

TEST_F(Windows, ChildOfANativeParentFillsItAndEndsWithIt)
{
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    Window parent = XCreateSimpleWindow(display, DefaultRootWindow(display), 50, 60, 152, 112, 0, 0, 0);
    XMapWindow(display, parent);
    XSync(display, False);
    // The X window id itself serves as the handle of a native parent.
    HWND parentHandle = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(parent));

    RECT outer;
    ASSERT_TRUE(GetWindowRect(parentHandle, &outer));
    EXPECT_EQ(outer.right - outer.left, 152);
    EXPECT_EQ(outer.bottom - outer.top, 112);
    HWND child = CreateWindowExA(0, "DX6APP", "", WS_CHILD, 0, 0, outer.right - outer.left, outer.bottom - outer.top,
                                 parentHandle, nullptr, nullptr, nullptr);
    ASSERT_NE(child, nullptr);
    EXPECT_TRUE(Only(WM_ACTIVATEAPP).empty()) << "a child is not activated";
    ShowWindow(child, SW_SHOWNORMAL);
    RECT inner;
    ASSERT_TRUE(GetWindowRect(child, &inner));
    EXPECT_EQ(inner.left, outer.left);
    EXPECT_EQ(inner.top, outer.top);
    EXPECT_EQ(inner.right, outer.right);

    Window root;
    Window childParent;
    Window* children = nullptr;
    unsigned count = 0;
    // Xlib allocates the list of children, and the caller must release it with XFree.
    XQueryTree(display, parent, &root, &childParent, &children, &count);
    EXPECT_EQ(count, 1u) << "our window sits inside the parent";
    if (children)
        XFree(children);

    // The X server destroys subwindows along with their parent, so the child ends without a
    // DestroyWindow call.
    XDestroyWindow(display, parent);
    XSync(display, False);
    // No window filter, because the child may be gone by the time its messages are taken.
    EXPECT_TRUE(PumpUntil(nullptr, WM_DESTROY));
    EXPECT_FALSE(IsWindow(child));
    XCloseDisplay(display);
}

TEST_F(Windows, ChildNeedsAParentThatExists)
{
    EXPECT_EQ(CreateWindowExA(0, "DX6APP", "", WS_CHILD, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr), nullptr);
    EXPECT_EQ(CreateWindowExA(0, "DX6APP", "", WS_CHILD, 0, 0, 10, 10, reinterpret_cast<HWND>(0x7FFFFF0), nullptr,
                              nullptr, nullptr),
              nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
    // Both calls fail before the window procedure is reached.
    EXPECT_TRUE(Only(WM_CREATE).empty());
}

TEST_F(Windows, AsyncKeyStateSeesAKeyHeldDown)
{
    HWND hwnd = CreatePopup();
    // Called for its side effect: reading clears the pressed-since bit that an earlier test's
    // Shift key may have left.
    GetAsyncKeyState(VK_SHIFT);
    Xdotool("keydown shift");
    PumpUntil(hwnd, WM_KEYDOWN);
    // 0x8000 means held down now, 0x0001 pressed since the last call. The first reading gives both
    // and clears the lower bit.
    EXPECT_EQ(GetAsyncKeyState(VK_SHIFT) & 0x8001, 0x8001);
    EXPECT_EQ(GetAsyncKeyState(VK_SHIFT) & 0x8001, 0x8000) << "pressed-since bit only once";
    // Also releases the key on the X server, where it would otherwise stay down for later tests.
    Xdotool("keyup shift");
    PumpUntil(hwnd, WM_KEYUP);
    EXPECT_EQ(GetAsyncKeyState(VK_SHIFT) & 0x8000, 0);
    DestroyWindow(hwnd);
}

TEST_F(Windows, ScreenSaverSwitchUsesSdlsInhibit)
{
    HWND hwnd = CreatePopup();
    SystemParametersInfoA(SPI_SETSCREENSAVEACTIVE, FALSE, nullptr, SPIF_SENDWININICHANGE);
    EXPECT_FALSE(SDL_IsScreenSaverEnabled());
    SystemParametersInfoA(SPI_SETSCREENSAVEACTIVE, TRUE, nullptr, SPIF_SENDWININICHANGE);
    EXPECT_TRUE(SDL_IsScreenSaverEnabled());
    DestroyWindow(hwnd);
}

TEST_F(Windows, CursorCounterHidesAndShows)
{
    HWND hwnd = CreatePopup();
    // The display counter starts at 0 and the cursor shows while it is not negative, so one hide
    // gives -1 and one show restores 0.
    EXPECT_EQ(ShowCursor(FALSE), -1);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
    EXPECT_EQ(ShowCursor(TRUE), 0);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
    HCURSOR arrow = LoadCursorA(nullptr, IDC_ARROW);
    EXPECT_NE(arrow, nullptr);
    SetCursor(arrow);
    // SetCursor returns the previous cursor, which is the arrow set just before.
    EXPECT_EQ(SetCursor(arrow), arrow);
    DestroyWindow(hwnd);
}

TEST(MessageBox, WritesCaptionAndTextToStandardError)
{
    setenv("TALVERA_MESSAGE_BOX", "stderr", 1);
    testing::internal::CaptureStderr();
    EXPECT_EQ(MessageBoxA(nullptr, "ScreenSaver resource file is corrupted. Please reinstall", "Error", MB_OK), IDOK);
    std::string written = testing::internal::GetCapturedStderr();
    EXPECT_NE(written.find("Error"), std::string::npos);
    EXPECT_NE(written.find("ScreenSaver resource file is corrupted. Please reinstall"), std::string::npos);
}

TEST(MessageBox, WithoutADisplayOnlyStandardErrorIsUsed)
{
    // Undoes the setting of the test before, so that the missing display alone decides.
    unsetenv("TALVERA_MESSAGE_BOX");
    // The variables stay unset for the rest of the process, so tests that open a display have to
    // run earlier.
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    testing::internal::CaptureStderr();
    EXPECT_EQ(MessageBoxA(nullptr, "Can not allocate enough memory\t", "CPicture Error", MB_ICONERROR), IDOK);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("CPicture Error"), std::string::npos);
}

} // namespace
