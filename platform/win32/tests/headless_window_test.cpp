// The window rules without a display: what a window procedure receives, and what reaches the
// window system, when windows are made, shown, hidden and destroyed.
#include "headless_backend.h"

#include <platform/win32.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The window procedure is a plain function with no access to the fixture, so it shares what it saw
// with the tests through this list.
std::vector<UINT>& Messages()
{
    static std::vector<UINT> messages;
    return messages;
}

LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Other messages are left out so that tests can compare whole lists. For WM_ACTIVATEAPP the
    // wParam is added to the number, so activation is stored as WM_ACTIVATEAPP + 1 and
    // deactivation as WM_ACTIVATEAPP + 0.
    if (message == WM_CREATE || message == WM_DESTROY || message == WM_ACTIVATEAPP)
        Messages().push_back(message == WM_ACTIVATEAPP ? WM_ACTIVATEAPP + UINT(wParam) : message);
    return DefWindowProcA(window, message, wParam, lParam);
}

class HeadlessWindows : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The static makes registration happen once per process, since a class name can be
        // registered a single time while it is in use.
        static const ATOM registered = [] {
            WNDCLASSA windowClass{};
            windowClass.lpfnWndProc = Procedure;
            windowClass.lpszClassName = "headless";
            return RegisterClassA(&windowClass);
        }();
        ASSERT_NE(registered, 0);
        // Both lists outlive a test, so leftovers would break the exact comparisons.
        Messages().clear();
        HeadlessCalls().clear();
    }
};

} // namespace

TEST_F(HeadlessWindows, AWindowIsMadeWithItsCreateMessageAndItsDefaultSize)
{
    HWND window = CreateWindowExA(0, "headless", "w", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                                  CW_USEDEFAULT, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(Messages(), std::vector<UINT>{WM_CREATE});
    // The missing "placed" shows that CW_USEDEFAULT leaves the position to the backend.
    EXPECT_EQ(HeadlessCalls(), std::vector<std::string>{"create 640x480"});
    RECT client{};
    ASSERT_TRUE(GetClientRect(window, &client));
    EXPECT_EQ(client.right, 640);
    EXPECT_EQ(client.bottom, 480);
    EXPECT_TRUE(DestroyWindow(window));
}

TEST_F(HeadlessWindows, ShowingActivatesAndHidingDeactivates)
{
    HWND window = CreateWindowExA(0, "headless", "w", WS_POPUP, 10, 20, 300, 200, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    ShowWindow(window, SW_SHOW);
    ShowWindow(window, SW_HIDE);
    // The lists are checked before DestroyWindow, which would add "destroy" and WM_DESTROY to
    // them.
    EXPECT_EQ(HeadlessCalls(), (std::vector<std::string>{"create 300x200 placed", "show", "focus", "hide"}));
    EXPECT_EQ(Messages(), (std::vector<UINT>{WM_CREATE, WM_ACTIVATEAPP + 1, WM_ACTIVATEAPP + 0}));
    EXPECT_TRUE(DestroyWindow(window));
}

TEST_F(HeadlessWindows, DestroyingSendsItsDestroyMessageBeforeTheWindowGoes)
{
    HWND window = CreateWindowExA(0, "headless", "w", WS_POPUP, 0, 0, 8, 8, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(DestroyWindow(window));
    EXPECT_EQ(Messages(), (std::vector<UINT>{WM_CREATE, WM_DESTROY}));
    EXPECT_EQ(HeadlessCalls().back(), "destroy");
    EXPECT_FALSE(IsWindow(window));
    // The handle is dead by now, so a second destroy must fail.
    EXPECT_FALSE(DestroyWindow(window));
}
