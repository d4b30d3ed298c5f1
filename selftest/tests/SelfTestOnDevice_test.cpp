// The self-test application on the real window system and device stand-ins: the one test frame
// and what it reads back, and the runs that end before it.
#include <selftest/CSelfTestApp.h>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// The self-test with its frame watched: what the back buffer held after it, and the window.
class WatchedSelfTest : public CSelfTestApp {
public:
    UINT messageBeforeFrame = 0;
    WPARAM messageKey = 0;
    int frames = 0;
    std::array<int, 4> firstBytes{};
    RECT window{};
    RECT client{};

    HRESULT InitDeviceObjects() override
    {
        const HRESULT result = CSelfTestApp::InitDeviceObjects();
        if (messageBeforeFrame != 0)
            PostMessageA(hWnd, messageBeforeFrame, messageKey, 0);
        return result;
    }
    HRESULT ProcessFrame() override
    {
        ++frames;
        const HRESULT result = CSelfTestApp::ProcessFrame();
        DDSURFACEDESC2 desc{};
        desc.dwSize = sizeof(desc);
        if (backBuffer->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr) == 0) {
            const auto* bytes = static_cast<const std::uint8_t*>(desc.lpSurface);
            firstBytes = {bytes[0], bytes[1], bytes[2], bytes[3]};
            backBuffer->Unlock(nullptr);
        }
        GetWindowRect(hWnd, &window);
        GetClientRect(hWnd, &client);
        return result;
    }
};

TEST(SelfTestOnDevice, TheTestFrameDrawsTheExpectedPixelInA100By100Window)
{
    WatchedSelfTest app;
    app.Run(GetModuleHandleA(nullptr));
    EXPECT_EQ(app.frames, 1);
    EXPECT_EQ(app.testResult, CSelfTestApp::kPassed);
    EXPECT_FALSE(app.errorFlag);
    // Colour squared and alpha cubed from the texture's top-left corner (129, 128, 255 with
    // alpha 136), blended over grey 128: close to what the hardware the test was made on drew.
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_NEAR(app.firstBytes[i], CSelfTestApp::kExpected[i], 4) << "byte " << i;
    EXPECT_EQ(app.window.left, 20);
    EXPECT_EQ(app.window.top, 20);
    EXPECT_EQ(app.client.right, 100);
    EXPECT_EQ(app.client.bottom, 100);
}

TEST(SelfTestOnDevice, EscapeOrClosingBeforeTheFrameEndsTheRunWithoutATestResult)
{
    struct Case {
        const char* what;
        UINT message;
        WPARAM key;
        int frames;
        std::int32_t result;
    };
    const Case cases[] = {
        {"Escape", WM_KEYDOWN, VK_ESCAPE, 0, CSelfTestApp::kNoTestFrame},
        {"closing", WM_CLOSE, 0, 0, CSelfTestApp::kNoTestFrame},
        {"another key", WM_KEYDOWN, 'A', 1, CSelfTestApp::kPassed},
    };
    for (const Case& c : cases) {
        WatchedSelfTest app;
        app.messageBeforeFrame = c.message;
        app.messageKey = c.key;
        app.Run(GetModuleHandleA(nullptr));
        EXPECT_EQ(app.frames, c.frames) << c.what;
        EXPECT_EQ(app.testResult, c.result) << c.what;
        EXPECT_FALSE(app.errorFlag) << c.what;
    }
}

} // namespace
