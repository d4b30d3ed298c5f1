// The application object on the real window system and device stand-ins: a full run with its
// window, full-screen device and frames, read back from the back buffer.
#include "RecordingApp.h"

#include <platform/ddraw_test.h>

#include <gtest/gtest.h>

namespace {

// The top byte is zero so that the colour equals a pixel whose unused byte was masked off.
constexpr D3DCOLOR kGreen = 0x0000FF00;

// Clears the back buffer to green each frame and, from the given frame on, reads its first pixel.
class ClearingApp : public RecordingApp {
public:
    DWORD firstPixel = 0;
    // Starts as a failure, so the test cannot pass if the back buffer was never locked.
    HRESULT readResult = E_FAIL;

    HRESULT ProcessFrame() override
    {
        RecordingApp::ProcessFrame();
        D3DRECT screen{0, 0, static_cast<LONG>(width), static_cast<LONG>(height)};
        viewport->Clear2(1, &screen, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kGreen, 1.0f, 0);
        DDSURFACEDESC2 desc{};
        // DirectDraw rejects a description whose dwSize is not set, so this comes before Lock.
        desc.dwSize = sizeof(DDSURFACEDESC2);
        readResult = backBuffer->Lock(nullptr, &desc, DDLOCK_WAIT | DDLOCK_READONLY, nullptr);
        if (readResult >= 0) {
            // Reads the top left pixel as 32 bits. The upper byte carries no colour and may hold
            // anything, so it is dropped before comparing.
            firstPixel = *static_cast<const DWORD*>(desc.lpSurface) & 0x00FFFFFF;
            // Only a successful Lock is undone, and it must be undone before the frame is
            // presented, since a locked surface cannot be flipped.
            backBuffer->Unlock(nullptr);
        }
        return onProcessFrame ? onProcessFrame(static_cast<int>(frameTimes.size())) : 0;
    }
};

TEST(RealDevice, RunMakesTheFullScreenDeviceAndDrawsFramesUntilQuit)
{
    ClearingApp app;
    bool windowDuringInit = false;
    // Sampled inside the hook: by the time InitDeviceObjects runs, the window must exist and
    // deviceReady must be set.
    app.onInitDeviceObjects = [&] { windowDuringInit = IsWindow(app.hWnd) && app.deviceReady; };
    app.onProcessFrame = [&](int frame) {
        if (frame == 3)
            app.quitRequested = true;
        return HRESULT(0);
    };
    app.Run(GetModuleHandleA(nullptr));
    EXPECT_FALSE(app.errorFlag);
    EXPECT_TRUE(windowDuringInit);
    ASSERT_EQ(app.frameTimes.size(), 3u);
    EXPECT_EQ(app.frameTimes[0], 0.0);
    EXPECT_EQ(app.readResult, 0);
    // The pixel comes from the last frame, which was read before its flip.
    EXPECT_EQ(app.firstPixel, kGreen);
    EXPECT_EQ(app.Count("DeleteDeviceObjects"), 1);
    EXPECT_FALSE(IsWindow(app.hWnd));
    EXPECT_EQ(app.directDraw, nullptr);
}

TEST(RealDevice, PostedQuitMessageDoesNotEndTheLoop)
{
    RecordingApp app;
    app.onProcessFrame = [&](int frame) {
        // The same rule as on the fake system, now with a WM_QUIT from the real message queue.
        if (frame == 1)
            PostQuitMessage(0);
        if (frame == 4)
            app.quitRequested = true;
        return HRESULT(0);
    };
    app.Run(GetModuleHandleA(nullptr));
    EXPECT_EQ(app.frameTimes.size(), 4u);
}

TEST(RealDevice, CloseSetsTheQuitFlagAndTheWindowLivesUntilTeardown)
{
    RecordingApp app;
    app.onProcessFrame = [&](int frame) {
        if (frame == 1)
            PostMessageA(app.hWnd, WM_CLOSE, 0, 0);
        return HRESULT(0);
    };
    bool aliveAtTeardown = false;
    // A check after Run would come too late, as the window is destroyed after the device objects.
    app.onDeleteDeviceObjects = [&] { aliveAtTeardown = IsWindow(app.hWnd); };
    app.Run(GetModuleHandleA(nullptr));
    EXPECT_TRUE(app.quitRequested);
    EXPECT_EQ(app.frameTimes.size(), 1u);
    EXPECT_TRUE(aliveAtTeardown);
}

TEST(RealDevice, LostSurfacesAreRestoredByTheWrapperAndTheCallRetried)
{
    RecordingApp app;
    HRESULT sceneResult = E_FAIL;
    app.onProcessFrame = [&](int frame) {
        if (frame == 1) {
            // The loss happens in the middle of a frame, so BeginScene is the first wrapped call
            // to meet it. A result of 0 then means that its retry succeeded.
            DDrawTestLoseSurfaces(app.directDraw4);
            sceneResult = app.device->BeginScene();
            app.device->EndScene();
        }
        if (frame == 2)
            app.quitRequested = true;
        return HRESULT(0);
    };
    app.Run(GetModuleHandleA(nullptr));
    EXPECT_EQ(sceneResult, 0);
    // One recovery is enough: EndScene and the flip that follow find the surfaces restored.
    EXPECT_EQ(app.Count("RestoreDeviceObjects"), 1);
    ASSERT_EQ(app.frameTimes.size(), 2u);
    // The recovery inside frame 1 stopped the clock, so frame 2 starts from zero.
    EXPECT_EQ(app.frameTimes[1], 0.0);
}

} // namespace
