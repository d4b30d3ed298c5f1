// The engine on the real window system and device stand-ins: the splash picture on the visible
// screen, read from the X server, and the 2D transforms' corners, read back from the back buffer.
#include <saver/CSaverEngine.h>

#include <testing/TestPictures.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

// After the test framework, whose names the X11 macros would otherwise replace.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

namespace fs = std::filesystem;

constexpr std::uint32_t kSplashColour = 0x3060A0;
constexpr D3DCOLOR kBlack = 0x00000000;
constexpr std::uint32_t kWhite = 0xFFFFFF;

// The colour (0xRRGGBB) of a pixel of a 32-bit surface that keeps its pixels.
std::uint32_t PixelOf(IDirectDrawSurface4* surface, int x, int y)
{
    DDSURFACEDESC2 desc{};
    desc.dwSize = sizeof(desc);
    if (surface->Lock(nullptr, &desc, DDLOCK_WAIT | DDLOCK_READONLY, nullptr) < 0)
        return 0xFF000000;
    const auto* row = static_cast<const BYTE*>(desc.lpSurface) + static_cast<std::ptrdiff_t>(y) * desc.lPitch;
    const std::uint32_t pixel = reinterpret_cast<const std::uint32_t*>(row)[x] & 0xFFFFFF;
    surface->Unlock(nullptr);
    return pixel;
}

bool Near(std::uint32_t pixel, std::uint32_t expected)
{
    for (int shift = 0; shift < 24; shift += 8)
        if (std::abs(int(pixel >> shift & 0xFF) - int(expected >> shift & 0xFF)) > 8)
            return false;
    return true;
}

// An engine at a chosen resolution that runs for one drawn frame.
struct DeviceEngine : CSaverEngine {
    void OnTimer(int, int) override {}
    bool LoadResources() override
    {
        if (atLoad)
            atLoad();
        return true;
    }
    HRESULT ProcessFrame() override
    {
        const HRESULT result = CSaverEngine::ProcessFrame();
        if (atFrame)
            atFrame();
        quitRequested = true;
        return result;
    }
    std::function<void()> atLoad;
    std::function<void()> atFrame;
};

struct Resolution {
    std::uint32_t width, height;
};

void PrintTo(const Resolution& r, std::ostream* out) { *out << r.width << "x" << r.height; }

class EngineOnDevice : public testing::TestWithParam<Resolution> {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/talvera-device-XXXXXX";
        installDir = mkdtemp(pattern);
        fs::create_directory(installDir / "resources");
        const Bytes splash = MakeJpeg(64, 48, [](int, int) { return 0xFF000000 | kSplashColour; });
        std::ofstream(installDir / "resources" / "splash.jpg", std::ios::binary)
            .write(reinterpret_cast<const char*>(splash.data()), static_cast<std::streamsize>(splash.size()));
        ASSERT_TRUE(engine.OpenResources(installDir.c_str()));
        engine.width = GetParam().width;
        engine.height = GetParam().height;
        // The test run's own screen saver stays as it is.
        engine.mode = SAVER_PREVIEW;
    }
    void TearDown() override { fs::remove_all(installDir); }

    fs::path installDir;
    DeviceEngine engine;
};

// The colour (0xRRGGBB) of a pixel of the X screen, as another program sees it.
std::uint32_t ScreenPixel(Display* display, int x, int y)
{
    XImage* image = XGetImage(display, DefaultRootWindow(display), x, y, 1, 1, AllPlanes, ZPixmap);
    if (!image)
        return 0xFF000000;
    const std::uint32_t pixel = XGetPixel(image, 0, 0) & 0xFFFFFF;
    XDestroyImage(image);
    return pixel;
}

// The picture fills 640 x 480 at the centre of the visible screen: the program's screen is
// shown scaled onto the whole desktop, so its middle is the desktop's middle, and a sixteenth of
// the desktop's width in from its left edge lies left of the picture on every larger screen; at
// 640 x 480 the picture is the whole screen.
TEST_P(EngineOnDevice, SplashFillsTheMiddleOfTheVisibleScreen)
{
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr) << "no X display";
    const int desktopWidth = DisplayWidth(display, DefaultScreen(display));
    const int desktopHeight = DisplayHeight(display, DefaultScreen(display));
    HRESULT shown = 0;
    std::uint32_t centre = 0, outside = 0;
    engine.atLoad = [&] {
        shown = engine.ShowSplash("splash.jpg");
        for (int attempt = 0; attempt < 50 && !Near(centre, kSplashColour); ++attempt) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            centre = ScreenPixel(display, desktopWidth / 2, desktopHeight / 2);
        }
        outside = ScreenPixel(display, desktopWidth / 16, desktopHeight / 2);
    };
    engine.Run(GetModuleHandleA(nullptr));
    XCloseDisplay(display);
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(Near(centre, kSplashColour)) << std::hex << centre;
    EXPECT_EQ(Near(outside, kSplashColour), GetParam().width == 640) << std::hex << outside;
}

// Sprites at the virtual screen's corners reach the back buffer's corners at any resolution;
// the name has no texture, so they are plain white.
TEST_P(EngineOnDevice, TwoDimensionalSpritesReachTheScreensCorners)
{
    std::uint32_t topLeft = 0, bottomRight = 0, middle = 0;
    const int w = static_cast<int>(GetParam().width), h = static_cast<int>(GetParam().height);
    engine.atFrame = [&] {
        engine.SetRenderSurface(engine.backBuffer, nullptr);
        D3DRECT screen{0, 0, w, h};
        engine.viewport->Clear2(1, &screen, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kBlack, 1.0f, 0);
        engine.device->BeginScene();
        engine.Set2D(0.0f, 1.0f);
        engine.DrawSprite("none", 0, 0, 16, 16, false, false, false);
        engine.DrawSprite("none", 1008, 752, 1024, 768, false, false, false);
        engine.device->EndScene();
        topLeft = PixelOf(engine.backBuffer, 0, 0);
        bottomRight = PixelOf(engine.backBuffer, w - 1, h - 1);
        middle = PixelOf(engine.backBuffer, w / 2, h / 2);
    };
    engine.Run(GetModuleHandleA(nullptr));
    EXPECT_FALSE(engine.errorFlag);
    EXPECT_EQ(topLeft, kWhite);
    EXPECT_EQ(bottomRight, kWhite);
    EXPECT_EQ(middle, 0u);
}

INSTANTIATE_TEST_SUITE_P(Screens, EngineOnDevice,
                         testing::Values(Resolution{640, 480}, Resolution{800, 600}, Resolution{1024, 768}),
                         [](const testing::TestParamInfo<Resolution>& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

} // namespace
