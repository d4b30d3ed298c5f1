// The self-test's framework on the scripted window system and the mock display: the order of
// hooks, device steps and log texts on its main paths and failures.
#include "RecordingLogApp.h"

#include <testing/MockDisplay.h>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

namespace {

using testing::_;
using testing::Invoke;
using testing::Return;

// A windowed application on the mock display. The scripted window system closes the window
// when no message waits; a test that wants frames posts one harmless message first.
class LogAppFrameLoop : public testing::Test {
protected:
    // One test also calls this by hand between two runs, so it has to rebuild the shared state of
    // the scripted window system and the mock display completely, and set the window mode again on
    // a freshly assigned application.
    void SetUp() override
    {
        fakewin32::Reset();
        display = std::make_unique<MockDisplay>();
        app.fullScreen = false;
        fakewin32::Get().clientRect = {0, 0, 100, 100};
        // Presents go into the same list as the application's hooks and log texts, so one
        // comparison covers the order of drawing and presenting. ON_CALL only gives the behaviour;
        // it demands no call, so runs that never present pass too.
        ON_CALL(display->primary, Blt(_, _, _, _, _))
            .WillByDefault(Invoke([this](LPRECT, LPDIRECTDRAWSURFACE4, LPRECT, DWORD, LPDDBLTFX) {
                app.lines.push_back("Blt");
                return HRESULT(0);
            }));
    }

    // One waiting message, so that the loop's first wait returns and the frames begin.
    void PostOneMessage()
    {
        // The window exists only while Run is working, so the message can't be posted beforehand.
        // Posting waits for the first empty queue, when app.hWnd is set.
        fakewin32::Get().onEmptyQueue = [this] {
            fakewin32::Get().onEmptyQueue = nullptr;
            PostMessageA(app.hWnd, WM_NULL, 0, 0);
        };
    }

    // Drops the progress texts, which begin with '>' or '(', and keeps hooks and "Blt". Texts
    // beginning with "ERROR" stay in as well, so an unexpected failure breaks the comparison in a
    // test that lists only hooks.
    std::vector<std::string> Steps() const
    {
        std::vector<std::string> steps;
        for (const std::string& line : app.lines)
            if (line[0] != '>' && line[0] != '(')
                steps.push_back(line);
        return steps;
    }

    // Members are destroyed in reverse order, so the application goes first, while the mock
    // interfaces still exist. Keep this order.
    std::unique_ptr<MockDisplay> display;
    RecordingLogApp app;
};

TEST_F(LogAppFrameLoop, DrawsAndPresentsFramesUntilAHookAsksToQuit)
{
    // Frames are numbered from 1. The hook asks to quit inside frame 2, and that frame is still
    // presented: two "ProcessFrame" and two "Blt" come before the device objects are deleted.
    PostOneMessage();
    app.onProcessFrame = [this](int frame) {
        app.quitRequested = frame == 2;
        return HRESULT(0);
    };
    app.Run(nullptr);
    const std::vector<std::string> expected{"OneTimeSceneInit", "InitDeviceObjects", "ProcessFrame", "Blt",
                                            "ProcessFrame",     "Blt",               "DeleteDeviceObjects",
                                            "FinalCleanup"};
    EXPECT_EQ(Steps(), expected);
    EXPECT_TRUE(app.Logged("> ========= Application rendering cycle =========="));
    EXPECT_TRUE(app.Logged("> Device deleting... done"));
    EXPECT_FALSE(app.errorFlag);
    EXPECT_EQ(app.hWnd, nullptr);
    const std::vector<std::string>& calls = fakewin32::Get().log;
    // Registering the class must be the first window call and unregistering it the last, so
    // nothing touches the window system outside that pair.
    EXPECT_EQ(calls.front(), "RegisterClassA DX6APP");
    EXPECT_EQ(calls.back(), "UnregisterClassA DX6APP");
}

TEST_F(LogAppFrameLoop, WindowedDeviceTakesTheWindowsClientSize)
{
    // Differs from the 100 x 100 of SetUp in both directions, and the sides differ from each
    // other, so neither a leftover size nor swapped sides would pass.
    fakewin32::Get().clientRect = {0, 0, 96, 72};
    app.Run(nullptr);
    EXPECT_EQ(app.width, 96);
    EXPECT_EQ(app.height, 72);
}

TEST_F(LogAppFrameLoop, AnInactiveApplicationDrawsNothingAndWaitsUntilItIsClosed)
{
    // This hook runs inside Run, when the window already exists, so the message is waiting before
    // the loop starts. The first wait takes the deactivation; a further wait finds the queue
    // empty, and the scripted close ends the run without a frame.
    app.onInitDeviceObjects = [this] {
        PostMessageA(app.hWnd, WM_ACTIVATEAPP, FALSE, 0);
        return HRESULT(0);
    };
    app.Run(nullptr);
    EXPECT_EQ(app.frames, 0);
    EXPECT_TRUE(app.Logged("(Application disactivated)"));
    EXPECT_TRUE(app.Logged("(Closing window. Probably Alt+F4)"));
    EXPECT_GE(fakewin32::Get().getMessageCalls, 2);
}

TEST_F(LogAppFrameLoop, ClosingTheWindowEndsTheLoopAfterThatMessage)
{
    // The close message already waits when the loop starts. Exactly one GetMessage call shows that
    // the loop ends on it instead of waiting again, and a close by the user is no error.
    app.onInitDeviceObjects = [this] {
        PostMessageA(app.hWnd, WM_CLOSE, 0, 0);
        return HRESULT(0);
    };
    app.Run(nullptr);
    EXPECT_EQ(app.frames, 0);
    EXPECT_TRUE(app.quitRequested);
    EXPECT_FALSE(app.errorFlag);
    EXPECT_EQ(fakewin32::Get().getMessageCalls, 1);
}

TEST_F(LogAppFrameLoop, ALostSurfaceRestoresTheDeviceAndTheFramesGoOn)
{
    // Frame 1 reports the lost surface but is still presented; only then are the surfaces and the
    // device objects restored, and frame 2 follows. In a window the primary and depth surfaces are
    // restored once each and the back buffer not at all.
    PostOneMessage();
    EXPECT_CALL(display->primary, Restore()).WillOnce(Return(0));
    EXPECT_CALL(display->depth, Restore()).WillOnce(Return(0));
    EXPECT_CALL(display->back, Restore()).Times(0);
    app.onProcessFrame = [this](int frame) {
        app.quitRequested = frame == 2;
        return frame == 1 ? DDERR_SURFACELOST : HRESULT(0);
    };
    app.Run(nullptr);
    const std::vector<std::string> expected{"OneTimeSceneInit", "InitDeviceObjects", "ProcessFrame",
                                            "Blt",              "RestoreDeviceObjects", "ProcessFrame",
                                            "Blt",              "DeleteDeviceObjects",  "FinalCleanup"};
    EXPECT_EQ(Steps(), expected);
    EXPECT_FALSE(app.errorFlag);
}

TEST_F(LogAppFrameLoop, FrameResultsOtherThanLostOrBusyEndTheRunWithTheErrorFlag)
{
    struct Case {
        HRESULT result;
        bool error;
    };
    // A busy surface is tolerated, so the hook itself has to ask to quit or the frames would go
    // on. With E_FAIL the hook leaves quitRequested false, and the framework must end the run
    // after the one frame.
    for (const Case c : {Case{DDERR_SURFACEBUSY, false}, Case{E_FAIL, true}}) {
        SetUp();
        PostOneMessage();
        app.onProcessFrame = [this, c](int) {
            app.quitRequested = !c.error;
            return c.result;
        };
        app.Run(nullptr);
        EXPECT_EQ(app.frames, 1);
        EXPECT_EQ(app.errorFlag, c.error);
        EXPECT_EQ(app.Logged("ERROR: error while processing frame"), c.error);
        // Clears the frame count, flags and lines of this case; the SetUp at the top of the loop
        // then makes it windowed again with a new display.
        app = RecordingLogApp();
    }
}

TEST_F(LogAppFrameLoop, AFailedPresentEndsTheRun)
{
    PostOneMessage();
    // The later ON_CALL replaces the default of SetUp, so no "Blt" line is recorded here. The same
    // code that leads to a restore when a frame hook returns it ends the run when the present
    // gives it.
    ON_CALL(display->primary, Blt(_, _, _, _, _)).WillByDefault(Return(DDERR_SURFACELOST));
    app.Run(nullptr);
    EXPECT_EQ(app.frames, 1);
    EXPECT_TRUE(app.errorFlag);
    EXPECT_TRUE(app.quitRequested);
    EXPECT_TRUE(app.Logged("ERROR: can't blit surfaces"));
    EXPECT_TRUE(app.Logged("ERROR: while frame final processing"));
}

TEST_F(LogAppFrameLoop, HookExceptionsNeverLeaveTheFramework)
{
    PostOneMessage();
    // The return type must be written out: a lambda that only throws would be deduced as void and
    // would not fit a hook that returns HRESULT.
    app.onProcessFrame = [](int) -> HRESULT { throw std::runtime_error("frame"); };
    app.Run(nullptr);
    EXPECT_TRUE(app.Logged("EXCEPTION WHILE FRAME PROCESSING"));
    EXPECT_TRUE(app.errorFlag);
    EXPECT_EQ(app.frames, 1);
    EXPECT_TRUE(app.Logged("DeleteDeviceObjects"));
}

TEST_F(LogAppFrameLoop, AnExceptionWhileMakingDeviceObjectsFailsTheDevice)
{
    // The exception counts as a failed device step: its own text is logged, then the general text
    // for device initializing, and the loop draws no frame.
    app.onInitDeviceObjects = []() -> HRESULT { throw std::bad_alloc(); };
    app.Run(nullptr);
    EXPECT_TRUE(app.Logged("EXCEPTION WHILE DEVICE OBJECTS INIT"));
    EXPECT_TRUE(app.Logged("ERROR: while device initializing process"));
    EXPECT_TRUE(app.errorFlag);
    EXPECT_EQ(app.frames, 0);
}

// A hook outside the guarded ones: the run's own catch-all takes it.
class ThrowingSceneApp : public RecordingLogApp {
    HRESULT OneTimeSceneInit() override { throw std::runtime_error("scene"); }
};

TEST_F(LogAppFrameLoop, AnExceptionOutsideTheHooksGuardsEndsTheRunAndShowsTheCursor)
{
    // The scene hook runs before any device step, so this second application needs none of the
    // window settings that SetUp gave to app. Even on this path the window class is unregistered,
    // and showing the cursor comes last.
    ThrowingSceneApp throwing;
    throwing.Run(nullptr);
    EXPECT_TRUE(throwing.errorFlag);
    EXPECT_TRUE(throwing.Logged("EXCEPTION WHILE APPLICATION RUN"));
    const std::vector<std::string>& calls = fakewin32::Get().log;
    EXPECT_EQ(calls.back(), "ShowCursor 1");
    EXPECT_EQ(calls[calls.size() - 2], "UnregisterClassA DX6APP");
}

TEST_F(LogAppFrameLoop, AFailedOneTimeInitMakesNoDevice)
{
    app.oneTimeSceneInitResult = E_FAIL;
    app.Run(nullptr);
    // The whole log is compared, so a device step appearing anywhere would fail the test.
    // FinalCleanup still runs after the failed hook, but DeleteDeviceObjects does not.
    const std::vector<std::string> expected{"OneTimeSceneInit", "ERROR: while one time scene initializing",
                                            "> =============Closing application ===============", "FinalCleanup"};
    EXPECT_EQ(app.lines, expected);
    EXPECT_TRUE(app.errorFlag);
}

TEST_F(LogAppFrameLoop, WithoutDirectDrawNothingIsReleasedAndTheDeviceStepsAreLogged)
{
    // With no DirectDraw object there is nothing to release, yet the closing path still goes
    // through device deletion. It must notice this, log the warning and carry on to FinalCleanup.
    fakewin32::Get().directDrawCreateResult = E_OUTOFMEMORY;
    EXPECT_CALL(display->directDraw, Release()).Times(0);
    EXPECT_CALL(display->directDraw4, Release()).Times(0);
    app.Run(nullptr);
    const std::vector<std::string> expected{"OneTimeSceneInit",
                                            "> Device initializing...",
                                            "ERROR: can't create Direct Draw object",
                                            "ERROR: while device initializing process",
                                            "> =============Closing application ===============",
                                            "> Device deleting...",
                                            "WARNING: Device not initialized. Trying to delete.",
                                            "> Device deleting... done",
                                            "FinalCleanup"};
    EXPECT_EQ(app.lines, expected);
    EXPECT_TRUE(app.errorFlag);
}

TEST_F(LogAppFrameLoop, DeviceCreationFailuresLogTheirStepAndReleaseWhatWasMade)
{
    // The device is the step that fails, after the three surfaces were made. Each surface must be
    // released exactly once, while the device, which never came into being, must not be released.
    EXPECT_CALL(display->direct3D, CreateDevice(_, _, _, _)).WillOnce(Return(DDERR_OUTOFVIDEOMEMORY));
    EXPECT_CALL(display->back, Release()).Times(1);
    EXPECT_CALL(display->depth, Release()).Times(1);
    EXPECT_CALL(display->primary, Release()).Times(1);
    EXPECT_CALL(display->device, Release()).Times(0);
    app.Run(nullptr);
    EXPECT_TRUE(app.Logged("ERROR: while creating Direct3D device"));
    EXPECT_TRUE(app.Logged("ERROR: while device initializing process"));
    EXPECT_FALSE(app.Logged("InitDeviceObjects"));
    EXPECT_TRUE(app.errorFlag);
}

TEST_F(LogAppFrameLoop, NoZBufferFormatWithTheWantedStencilFailsTheDevice)
{
    // The mock display is expected to offer no Z-buffer format with 8 stencil bits, so the search
    // finds nothing and the device fails.
    app.stencilBits = 8;
    app.Run(nullptr);
    EXPECT_TRUE(app.Logged("ERROR: can't enumerate Z-Buffer formats"));
    EXPECT_TRUE(app.errorFlag);
}

TEST_F(LogAppFrameLoop, FullScreenTakesExclusiveModeAndTheDisplayMode)
{
    app.fullScreen = true;
    // The mode is refused after exclusive mode was taken, so the run must still return to the
    // normal level and restore the display. No sequence is declared: the calls and their arguments
    // are checked, but not their order.
    EXPECT_CALL(display->directDraw, SetCooperativeLevel(_, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN)).WillOnce(Return(0));
    EXPECT_CALL(display->directDraw, SetDisplayMode(800, 600, 32)).WillOnce(Return(DDERR_INVALIDMODE));
    EXPECT_CALL(display->directDraw, SetCooperativeLevel(nullptr, DDSCL_NORMAL)).WillOnce(Return(0));
    EXPECT_CALL(display->directDraw, RestoreDisplayMode()).WillOnce(Return(0));
    app.Run(nullptr);
    EXPECT_TRUE(app.Logged("ERROR: can't set display mode"));
}

TEST_F(LogAppFrameLoop, MessagesKeepTheWindowRectangleAndTheMousePosition)
{
    // MsgProc is called directly, without a window or a run, so the size is set by hand. The right
    // edge is 20 + 100 = 120 and the bottom edge 30 + 80 = 110.
    app.width = 100;
    app.height = 80;
    app.MsgProc(nullptr, WM_MOVE, 0, MAKELPARAM(20, 30));
    EXPECT_EQ(app.windowRect.left, 20);
    EXPECT_EQ(app.windowRect.top, 30);
    EXPECT_EQ(app.windowRect.right, 120);
    EXPECT_EQ(app.windowRect.bottom, 110);
    app.MsgProc(nullptr, WM_MOUSEMOVE, 0, MAKELPARAM(7, 9));
    EXPECT_EQ(app.mouseX, 7);
    EXPECT_EQ(app.mouseY, 9);
    // Set first so that the change shows: losing activation must also stop the clock.
    app.clockStarted = true;
    EXPECT_EQ(app.MsgProc(nullptr, WM_ACTIVATEAPP, FALSE, 0), 0);
    EXPECT_FALSE(app.active);
    EXPECT_FALSE(app.clockStarted);
}

} // namespace
