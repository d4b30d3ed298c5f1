/*
 * Window messages go straight into the engine's MsgProc, and the tests then read what it left in
 * quitRequested, keyState and mouseX. Each test builds its own engine and sets the fields that a
 * started saver would have before it sends a message. The last test calls Run instead and checks
 * how it fails.
 */
#include <saver/CSaverEngine.h>

#include <gtest/gtest.h>

#include <ostream>

namespace {

struct Engine : CSaverEngine {
    void OnTimer(int, int) override {}
};

struct InputCase {
    const char* name;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    bool ends;
};

// GoogleTest calls this to show a failing case by its name rather than as raw bytes.
void PrintTo(const InputCase& c, std::ostream* out) { *out << c.name; }


class EndingInput : public testing::TestWithParam<InputCase> {};

// The reference position is (100, 200), as if the device had just been made with the cursor there.
TEST_P(EndingInput, EndsTheSaverOrNot)
{
    Engine engine;
    engine.mouseX = 100;
    engine.mouseY = 200;
    const InputCase& c = GetParam();
    engine.MsgProc(nullptr, c.message, c.wParam, c.lParam);
    EXPECT_EQ(engine.quitRequested, c.ends);
}

// The limit applies to each axis alone and in both directions: 105 and 195 are 5 away from (100,
// 200) and are tolerated, while 94 is 6 away in x and ends the saver although y did not change.
INSTANTIATE_TEST_SUITE_P(
    Messages, EndingInput,
    testing::Values(InputCase{"AnyKey", WM_KEYDOWN, 'Q', 0, true},
                    InputCase{"KeyRelease", WM_KEYUP, 'Q', 0, false},
                    InputCase{"LeftButton", WM_LBUTTONDOWN, 0, 0, true},
                    InputCase{"RightButton", WM_RBUTTONDOWN, 0, 0, true},
                    InputCase{"MoveOfFiveInBoth", WM_MOUSEMOVE, 0, MAKELPARAM(105, 195), false},
                    InputCase{"MoveOfSixInX", WM_MOUSEMOVE, 0, MAKELPARAM(94, 200), true},
                    InputCase{"MoveOfSixInY", WM_MOUSEMOVE, 0, MAKELPARAM(100, 206), true},
                    InputCase{"OtherMessage", WM_MOVE, 0, 0, false}),
    [](const testing::TestParamInfo<InputCase>& info) { return std::string(info.param.name); });

TEST(SaverEngine, KeyStateFollowsPressAndRelease)
{
    Engine engine;
    engine.MsgProc(nullptr, WM_KEYDOWN, VK_SPACE, 0);
    EXPECT_EQ(engine.keyState[VK_SPACE], 1);
    engine.MsgProc(nullptr, WM_KEYUP, VK_SPACE, 0);
    EXPECT_EQ(engine.keyState[VK_SPACE], 0);
    // Codes outside the table are not recorded.
    engine.MsgProc(nullptr, WM_KEYDOWN, 300, 0);
    EXPECT_TRUE(engine.quitRequested);
}

TEST(SaverEngine, SmallMovesFollowEachOther)
{
    Engine engine;
    engine.MsgProc(nullptr, WM_MOUSEMOVE, 0, MAKELPARAM(4, 4));
    // This is 4 pixels from the move before but 8 from a start at 0, so it passes only if a
    // tolerated move becomes the new reference.
    engine.MsgProc(nullptr, WM_MOUSEMOVE, 0, MAKELPARAM(8, 8));
    EXPECT_FALSE(engine.quitRequested);
    EXPECT_EQ(engine.mouseX, 8);
}

TEST(SaverEngine, ALostActivationEndsTheSaverAtTheNextMessage)
{
    Engine engine;
    engine.deviceReady = true;
    // The made-up handle belongs to no window, so it cannot be the active one. WM_MOVE alone ends
    // nothing, as the OtherMessage case shows.
    engine.hWnd = reinterpret_cast<HWND>(0x4321);
    engine.MsgProc(engine.hWnd, WM_MOVE, 0, 0);
    EXPECT_TRUE(engine.quitRequested);
}

// The end rule of an inactive window comes before the key table: a release is not recorded.
TEST(SaverEngine, AKeyReleaseWhileInactiveIsNotRecorded)
{
    Engine engine;
    // Starts as pressed, so that a recorded release would show as 0.
    engine.keyState[VK_SPACE] = 1;
    engine.deviceReady = true;
    engine.hWnd = reinterpret_cast<HWND>(0x4321);
    engine.MsgProc(engine.hWnd, WM_KEYUP, VK_SPACE, 0);
    EXPECT_EQ(engine.keyState[VK_SPACE], 1);
    EXPECT_TRUE(engine.quitRequested);
}

TEST(SaverEngine, RunWithoutDirectDrawEndsWithTheErrorFlag)
{
    Engine engine;
    engine.Run(nullptr);
    EXPECT_TRUE(engine.errorFlag);
}

} // namespace
