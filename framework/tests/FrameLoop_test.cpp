/*
 * Runs the whole application against a mock display and reads the order of hooks, flips and
 * restores from one log. Run goes through OneTimeSceneInit, InitDeviceObjects, the frames with
 * their flips, DeleteDeviceObjects and FinalCleanup. The tests steer it through the hook
 * callbacks, which set quitRequested or errorFlag, post messages or return failures. Time moves
 * only when the fake clock is advanced, so frame times can be compared exactly.
 */
#include "RecordingApp.h"
#include <testing/MockDisplay.h>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using testing::_;
using testing::Invoke;
using testing::Return;

// A running application on the mock display: the counter runs at 1 MHz and advances one
// millisecond per frame-loop pass; presenting and surface restoring are logged.
class FrameLoop : public testing::Test {
protected:
    void SetUp() override
    {
        fakewin32::Reset();
        display = std::make_unique<MockDisplay>();
        app = std::make_unique<RecordingApp>();
        // Sleep is what moves time here: 1000 counts at 1 MHz are 1 ms.
        fakewin32::Get().onSleep = [] { fakewin32::Get().counter += 1000; };
        ON_CALL(display->primary, Flip(_, _)).WillByDefault(Invoke([this](LPDIRECTDRAWSURFACE4, DWORD) {
            app->log.push_back("Flip");
            return HRESULT(0);
        }));
        ON_CALL(display->directDraw4, RestoreAllSurfaces()).WillByDefault(Invoke([this] {
            app->log.push_back("RestoreAllSurfaces");
            return HRESULT(0);
        }));
    }

    // Ends the run after the given frame.
    void QuitAfterFrame(int last)
    {
        // last is captured by value because the callback runs long after this method has returned.
        // The frame that asks to quit is still presented; the loop ends after it.
        app->onProcessFrame = [this, last](int frame) {
            if (frame == last)
                app->quitRequested = true;
            return HRESULT(0);
        };
    }

    std::vector<std::string> Without(const std::vector<std::string>& entries, const std::string& skipped)
    {
        std::vector<std::string> kept;
        std::copy_if(entries.begin(), entries.end(), std::back_inserter(kept),
                     [&](const std::string& e) { return e != skipped; });
        return kept;
    }

    // Declared before app, so the display outlives the application that points into it.
    std::unique_ptr<MockDisplay> display;
    std::unique_ptr<RecordingApp> app;
};

TEST_F(FrameLoop, FirstFrameAfterStartHasZeroFrameTime)
{
    QuitAfterFrame(3);
    app->Run(nullptr);
    ASSERT_EQ(app->frameTimes.size(), 3u);
    EXPECT_EQ(app->frameTimes[0], 0.0);
    EXPECT_DOUBLE_EQ(app->frameTimes[1], 1.0);
    EXPECT_DOUBLE_EQ(app->frameTimes[2], 1.0);
}

TEST_F(FrameLoop, FailedFrameRestoresTheDeviceStillPresentsAndTheNextFrameHasZeroTime)
{
    app->onProcessFrame = [this](int frame) {
        if (frame == 3)
            app->quitRequested = true;
        // Frame 2 fails after its hook was logged, so the restores land between its ProcessFrame
        // and its Flip.
        return frame == 2 ? DDERR_SURFACELOST : HRESULT(0);
    };
    app->Run(nullptr);
    const std::vector<std::string> expected{"OneTimeSceneInit",   "InitDeviceObjects", "ProcessFrame",
                                            "Flip",               "ProcessFrame",      "RestoreAllSurfaces",
                                            "RestoreDeviceObjects", "Flip",            "ProcessFrame",
                                            "Flip",               "DeleteDeviceObjects", "FinalCleanup"};
    EXPECT_EQ(app->log, expected);
    ASSERT_EQ(app->frameTimes.size(), 3u);
    // One millisecond did pass, but the recovery restarted the clock, so frame 3 counts as a first
    // frame.
    EXPECT_EQ(app->frameTimes[2], 0.0);
}

TEST_F(FrameLoop, FailedPresentRestoresTheDevice)
{
    QuitAfterFrame(2);
    // Exactly two flips are allowed for two frames, so a failed flip is not repeated: a retry
    // would use up the second result and leave frame 2 with one call too many.
    EXPECT_CALL(display->primary, Flip(nullptr, DDFLIP_WAIT))
        .WillOnce(Return(DDERR_SURFACELOST))
        .WillOnce(Return(0));
    app->Run(nullptr);
    EXPECT_EQ(app->Count("RestoreDeviceObjects"), 1);
    ASSERT_EQ(app->frameTimes.size(), 2u);
    EXPECT_EQ(app->frameTimes[1], 0.0);
}

TEST_F(FrameLoop, NothingIsProcessedOrTimedWhileInactiveAndReactivationStartsAtZero)
{
    app->onProcessFrame = [this](int frame) {
        // The message is only queued here. Frame 1 therefore finishes and flips before the
        // application becomes inactive.
        if (frame == 1)
            PostMessageA(app->hWnd, WM_ACTIVATEAPP, 0, 0);
        if (frame == 2)
            app->quitRequested = true;
        return HRESULT(0);
    };
    // While the loop waits for the window, five seconds pass before it is activated again.
    fakewin32::Get().onEmptyQueue = [this] {
        // Posting the activation is what lets the waiting loop go on; the 5000 ms must not show up
        // in frame 2.
        fakewin32::Get().counter += 5000000;
        PostMessageA(app->hWnd, WM_ACTIVATEAPP, 1, 0);
    };
    app->Run(nullptr);
    ASSERT_EQ(app->frameTimes.size(), 2u);
    EXPECT_EQ(app->frameTimes[1], 0.0);
    // One blocking wait shows that the inactive loop sleeps in GetMessage instead of polling.
    EXPECT_EQ(fakewin32::Get().getMessageCalls, 1);
    EXPECT_EQ(app->Count("Flip"), 2);
}

TEST_F(FrameLoop, PostedQuitMessageDoesNotEndTheLoop)
{
    app->onProcessFrame = [this](int frame) {
        // If WM_QUIT ended the loop, fewer than four frames would be recorded. Only the flag set
        // in frame 4 stops it.
        if (frame == 1)
            PostQuitMessage(0);
        if (frame == 4)
            app->quitRequested = true;
        return HRESULT(0);
    };
    app->Run(nullptr);
    EXPECT_EQ(app->frameTimes.size(), 4u);
}

TEST_F(FrameLoop, CloseSetsTheQuitFlagAndTheWindowLivesUntilTheDeviceIsDestroyed)
{
    app->onProcessFrame = [this](int frame) {
        // The close message is handled before a second frame starts, so one frame time is
        // recorded.
        if (frame == 1)
            PostMessageA(app->hWnd, WM_CLOSE, 0, 0);
        return HRESULT(0);
    };
    bool aliveAtTeardown = false;
    // The state of the window has to be sampled inside the hook, because it is gone once Run
    // returns.
    app->onDeleteDeviceObjects = [&] { aliveAtTeardown = fakewin32::IsLiveWindow(app->hWnd); };
    app->Run(nullptr);
    EXPECT_TRUE(app->quitRequested);
    EXPECT_EQ(app->frameTimes.size(), 1u);
    EXPECT_TRUE(aliveAtTeardown);
    EXPECT_FALSE(fakewin32::IsLiveWindow(app->hWnd));
}

TEST_F(FrameLoop, QuitDuringSceneInitEndsWithoutAFrame)
{
    // The flag does not cut the start short: the device is still made and torn down, so init and
    // delete hooks stay paired.
    app->onOneTimeSceneInit = [this] { app->quitRequested = true; };
    app->Run(nullptr);
    const std::vector<std::string> expected{"OneTimeSceneInit", "InitDeviceObjects", "DeleteDeviceObjects",
                                            "FinalCleanup"};
    EXPECT_EQ(app->log, expected);
}

TEST_F(FrameLoop, QuitDuringDeviceCreationEndsWithoutAFrame)
{
    // The device objects exist by now, so the delete hook has to run although no frame was
    // processed.
    app->onInitDeviceObjects = [this] { app->quitRequested = true; };
    app->Run(nullptr);
    EXPECT_EQ(app->Count("ProcessFrame"), 0);
    EXPECT_EQ(app->Count("DeleteDeviceObjects"), 1);
    EXPECT_EQ(app->Count("FinalCleanup"), 1);
}

TEST_F(FrameLoop, ErrorFlagSetByAFrameEndsTheLoopAtTheNextPass)
{
    app->onProcessFrame = [this](int) {
        app->errorFlag = true;
        return HRESULT(0);
    };
    app->Run(nullptr);
    // The flag is read between passes, so the frame that set it is still presented and no second
    // one begins.
    EXPECT_EQ(app->frameTimes.size(), 1u);
    EXPECT_EQ(app->Count("Flip"), 1);
    EXPECT_EQ(app->Count("DeleteDeviceObjects"), 1);
}

TEST_F(FrameLoop, FailedSceneInitSkipsTheDeviceButStillCleansUp)
{
    // This failure comes before the window and the device, so neither device hook may run, while
    // FinalCleanup still does.
    app->oneTimeSceneInitResult = E_FAIL;
    app->Run(nullptr);
    const std::vector<std::string> expected{"OneTimeSceneInit", "FinalCleanup"};
    EXPECT_EQ(app->log, expected);
    EXPECT_TRUE(app->errorFlag);
    const auto& calls = fakewin32::Get().log;
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "CreateWindowExA DX6APP"), 0);
    // The window class was registered although no window was made, and giving it back is the last
    // system call.
    EXPECT_EQ(calls.back(), "UnregisterClassA DX6APP");
}

TEST_F(FrameLoop, MissingDirectDrawSkipsTheSceneButStillCleansUp)
{
    // DirectDraw is created before the scene hook is called, so OneTimeSceneInit is missing from
    // the log as well.
    fakewin32::Get().directDrawCreateResult = DDERR_GENERIC;
    app->Run(nullptr);
    const std::vector<std::string> expected{"FinalCleanup"};
    EXPECT_EQ(app->log, expected);
    EXPECT_TRUE(app->errorFlag);
}

TEST_F(FrameLoop, DirectDrawIsReleasedAfterTheFinalCleanup)
{
    QuitAfterFrame(1);
    // Fixes the release order: the DirectDraw4 interface first, then the DirectDraw object.
    testing::InSequence order;
    EXPECT_CALL(display->directDraw4, Release()).WillOnce(Invoke([this] {
        // Checked inside Release, because after Run the log ends with FinalCleanup whichever came
        // first.
        EXPECT_EQ(app->log.back(), "FinalCleanup");
        return ULONG(1);
    }));
    EXPECT_CALL(display->directDraw, Release()).WillOnce(Return(0));
    app->Run(nullptr);
}

TEST_F(FrameLoop, FailedDeviceCreationReleasesWhatWasMadeAndEnds)
{
    // gmock tries the newest expectation first, so this general one has to come before the
    // specific one below. It lets calls with other cooperative levels succeed.
    EXPECT_CALL(display->directDraw4, SetCooperativeLevel(_, _)).Times(testing::AnyNumber());
    EXPECT_CALL(display->directDraw4, SetCooperativeLevel(_, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN))
        .WillOnce(Return(DDERR_INVALIDPARAMS));
    // Nothing of the device exists yet: releasing it would reach a real device that is not there.
    EXPECT_CALL(display->device, Release()).Times(0);
    app->Run(nullptr);
    EXPECT_TRUE(app->errorFlag);
    // InitDeviceObjects was never reached, so DeleteDeviceObjects is not called either.
    const std::vector<std::string> expected{"OneTimeSceneInit", "FinalCleanup"};
    EXPECT_EQ(app->log, expected);
}

} // namespace
