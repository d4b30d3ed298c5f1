// The pixel check: the first 4 back-buffer bytes against the expected ones with their allowed
// differences.
#include <selftest/CSelfTestApp.h>

#include <gtest/gtest.h>

namespace {

// From the expected bytes 143, 119, 118 and 115: 114.4, 95.2, 94.4 and 92.0 become 114, 95, 94 and
// 92.
static_assert(CSelfTestApp::kAllowed == std::array<int, 4>{114, 95, 94, 92},
              "each allowed difference is the expected byte times 0.8, truncated");

TEST(SelfTestPixelCheck, AcceptsWhatACorrectDeviceDrawsAndFailsWhatIsTooFarOff)
{
    struct Case {
        const char* what;
        std::array<std::uint8_t, 4> bytes;
        std::int32_t result;
    };
    // The bytes come in the order blue, green, red, 4th, and both limits are inclusive. Green
    // passes from 119 - 95 = 24 to 119 + 95 = 214. Blue has no case above its range, since 143 +
    // 114 = 257 is more than a byte holds. The clear colour differs by only 15, 9, 10 and 13, so
    // it passes as well.
    const Case cases[] = {
        {"the expected bytes", {143, 119, 118, 115}, CSelfTestApp::kPassed},
        {"the clear colour alone", {128, 128, 128, 128}, CSelfTestApp::kPassed},
        {"black", {0, 0, 0, 0}, CSelfTestApp::kMismatch},
        {"white", {255, 255, 255, 255}, CSelfTestApp::kMismatch},
        {"blue at its lowest", {29, 119, 118, 115}, CSelfTestApp::kPassed},
        {"blue below it", {28, 119, 118, 115}, CSelfTestApp::kMismatch},
        {"blue at 255", {255, 119, 118, 115}, CSelfTestApp::kPassed},
        {"green at its edges", {143, 24, 118, 115}, CSelfTestApp::kPassed},
        {"green at its top", {143, 214, 118, 115}, CSelfTestApp::kPassed},
        {"green above it", {143, 215, 118, 115}, CSelfTestApp::kMismatch},
        {"green below it", {143, 23, 118, 115}, CSelfTestApp::kMismatch},
        {"red at its edges", {143, 119, 24, 115}, CSelfTestApp::kPassed},
        {"red at its top", {143, 119, 212, 115}, CSelfTestApp::kPassed},
        {"red above it", {143, 119, 213, 115}, CSelfTestApp::kMismatch},
        {"4th byte at its lowest", {143, 119, 118, 23}, CSelfTestApp::kPassed},
        {"4th byte below it", {143, 119, 118, 22}, CSelfTestApp::kMismatch},
        {"4th byte at its top", {143, 119, 118, 207}, CSelfTestApp::kPassed},
        {"4th byte above it", {143, 119, 118, 208}, CSelfTestApp::kMismatch},
        {"an opaque 4th byte", {143, 119, 118, 255}, CSelfTestApp::kMismatch},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CSelfTestApp::ComparePixel(c.bytes.data()), c.result) << c.what;
}

TEST(SelfTestPixelCheck, ARunStartsWithoutATestResult)
{
    // WinMain returns testResult as the exit code, so a run that ends before its check must not
    // look like a pass.
    CSelfTestApp app;
    EXPECT_EQ(app.testResult, CSelfTestApp::kNoTestFrame);
}

TEST(SelfTestPixelCheck, EscapeAsksToQuitAndTheFrameworkStillSeesTheKey)
{
    CSelfTestApp app;
    // Another key first, to show that not every key quits.
    app.MsgProc(nullptr, WM_KEYDOWN, 'A', 0);
    EXPECT_FALSE(app.quitRequested);
    app.MsgProc(nullptr, WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_TRUE(app.quitRequested);
    // The move message shows that the override hands messages on to the framework, which works out
    // 20 + 100 = 120.
    app.width = 100;
    app.MsgProc(nullptr, WM_MOVE, 0, MAKELPARAM(20, 20));
    EXPECT_EQ(app.windowRect.right, 120);
}

} // namespace
