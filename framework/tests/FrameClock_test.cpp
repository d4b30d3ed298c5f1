/*
 * Sets the fake counter or tick count by hand, calls UpdateFrameClock and compares the resulting
 * milliseconds. The clock source has to be configured before a RecordingApp is constructed, which
 * is why the tests create their own app after SetUp has reset the fake. The last two tests feed
 * window messages straight into MsgProc.
 */
#include "RecordingApp.h"
#include <testing/FakeWin32.h>

#include <gtest/gtest.h>

namespace {

class FrameClock : public testing::Test {
protected:
    void SetUp() override { fakewin32::Reset(); }
};

TEST_F(FrameClock, CounterClockGivesMillisecondsSinceThePreviousUpdate)
{
    // At 2000 counts per second, 10000 counts are 5000 ms and the later step of 50 counts is 25
    // ms.
    fakewin32::Get().counterFrequency = 2000;
    RecordingApp app;
    fakewin32::Get().counter = 10000;
    app.UpdateFrameClock();
    EXPECT_EQ(app.frameTimeMs, 0.0);
    EXPECT_DOUBLE_EQ(app.currentTimeMs, 5000.0);
    fakewin32::Get().counter = 10050;
    app.UpdateFrameClock();
    EXPECT_DOUBLE_EQ(app.frameTimeMs, 25.0);
    EXPECT_DOUBLE_EQ(app.currentTimeMs, 5025.0);
}

TEST_F(FrameClock, CounterThatGoesBackCountsFromItsNewValueAlone)
{
    fakewin32::Get().counterFrequency = 1000;
    RecordingApp app;
    fakewin32::Get().counter = 9000;
    app.UpdateFrameClock();
    // The plain difference would be 40 - 9000 = -8960; the new value, 40 counts at 1000 per
    // second, is used instead.
    fakewin32::Get().counter = 40;
    app.UpdateFrameClock();
    EXPECT_DOUBLE_EQ(app.frameTimeMs, 40.0);
    EXPECT_EQ(app.lastCounter, 40);
}

TEST_F(FrameClock, WithoutACounterTheTickCountIsTheClock)
{
    fakewin32::Get().hasCounter = false;
    RecordingApp app;
    EXPECT_EQ(app.counterFrequency, 0);
    fakewin32::Get().tick = 70000;
    app.UpdateFrameClock();
    EXPECT_EQ(app.frameTimeMs, 0.0);
    EXPECT_DOUBLE_EQ(app.currentTimeMs, 70000.0);
    fakewin32::Get().tick = 70016;
    app.UpdateFrameClock();
    EXPECT_DOUBLE_EQ(app.frameTimeMs, 16.0);
}

TEST_F(FrameClock, DeactivationRestartsTheClock)
{
    RecordingApp app;
    fakewin32::Get().counter = 1000;
    app.UpdateFrameClock();
    app.MsgProc(nullptr, WM_ACTIVATEAPP, 0, 0);
    EXPECT_FALSE(app.active);
    // Without the restart this jump would appear as one huge frame.
    fakewin32::Get().counter = 900000;
    app.UpdateFrameClock();
    EXPECT_EQ(app.frameTimeMs, 0.0);
}

TEST_F(FrameClock, WindowMessagesKeepPositionsAsUnsignedWords)
{
    RecordingApp app;
    // Read as a signed word, 0xFFFF would be -1. Right and bottom are the position plus the 800 by
    // 600 size.
    app.MsgProc(nullptr, WM_MOVE, 0, MAKELPARAM(0xFFFF, 20));
    EXPECT_EQ(app.windowRect.left, 65535);
    EXPECT_EQ(app.windowRect.top, 20);
    EXPECT_EQ(app.windowRect.right, 65535 + 800);
    EXPECT_EQ(app.windowRect.bottom, 20 + 600);
    app.MsgProc(nullptr, WM_MOUSEMOVE, 0, MAKELPARAM(7, 0xFFFE));
    EXPECT_EQ(app.mouseX, 7);
    EXPECT_EQ(app.mouseY, 65534);
}

} // namespace
