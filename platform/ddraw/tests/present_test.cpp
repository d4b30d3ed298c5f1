// Presenting into real windows, read back from the X server: windowed Blt fills the window,
// full-screen Flip scales the program's mode onto the desktop keeping its aspect.
#include <platform/d3d.h>
#include <platform/ddraw_test.h>
#include <platform/win32.h>
#include <platform/win32_sdl.h>

#include "screen_pixel.h"

#include <SDL.h>

#include <gtest/gtest.h>

namespace {

LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcA(window, message, wParam, lParam);
}

using Rgb = ScreenRgb;

// Hides the HWND to SDL_Window step, so that the tests can pass the same handle they give to
// DirectDraw.
Rgb ScreenPixel(HWND window, int x, int y) { return ScreenPixel(Win32SdlWindow(window), x, y); }

// SetUp makes the window class and the DirectDraw object, but no window and no surface. Each test
// calls MakeWindow first, because the cooperative level needs the window, then creates primary and
// back. TearDown undoes whatever was reached.
class Presenting : public testing::Test {
protected:
    void SetUp() override
    {
        WNDCLASSA wc{};
        wc.lpfnWndProc = Procedure;
        wc.lpszClassName = "DDRAWTEST";
        RegisterClassA(&wc);
        ASSERT_EQ(DirectDrawCreate(nullptr, &directDraw, nullptr), DD_OK);
        // QueryInterface adds a reference, so directDraw and directDraw4 are each released in
        // TearDown.
        ASSERT_EQ(directDraw->QueryInterface(IID_IDirectDraw4, reinterpret_cast<void**>(&directDraw4)), S_OK);
    }

    void TearDown() override
    {
        // Checked first, while the surfaces and the device objects that may have caused a GL error
        // still exist.
        EXPECT_TRUE(DDrawTestGlErrorFree());
        // A failed ASSERT can leave any of these members null, hence the test before each release.
        if (back)
            back->Release();
        if (primary)
            primary->Release();
        if (directDraw4) {
            // Leaves exclusive mode while the window still exists; DestroyWindow comes further
            // down.
            directDraw4->SetCooperativeLevel(window, DDSCL_NORMAL);
            directDraw4->Release();
        }
        if (directDraw)
            directDraw->Release();
        if (window)
            DestroyWindow(window);
        // A window class can be unregistered only when no window of it is left, so this follows
        // DestroyWindow.
        UnregisterClassA("DDRAWTEST", nullptr);
    }

    void MakeWindow(int width, int height)
    {
        window = CreateWindowExA(0, "DDRAWTEST", "present", WS_POPUP | WS_VISIBLE, 0, 0, width, height, nullptr,
                                 nullptr, nullptr, nullptr);
        ASSERT_NE(window, nullptr);
        // WS_VISIBLE only asks for the window to be shown. The X server maps it later, and its
        // pixels cannot be read before that.
        ASSERT_TRUE(WaitUntilViewable(Win32SdlWindow(window)));
    }

    // Paints the left half in the given colour and the right half in opaque blue, so a test can
    // tell a shifted or mirrored image from a right one. The surface must have 32 bits per pixel,
    // as each pixel is written as one DWORD. Rows are stepped by lPitch, which may exceed the
    // width in bytes.
    void Fill(IDirectDrawSurface4* surface, D3DCOLOR colour)
    {
        DDSURFACEDESC2 desc{};
        desc.dwSize = sizeof desc;
        ASSERT_EQ(surface->Lock(nullptr, &desc, DDLOCK_WAIT | DDLOCK_WRITEONLY, nullptr), DD_OK);
        for (DWORD y = 0; y < desc.dwHeight; ++y)
            for (DWORD x = 0; x < desc.dwWidth; ++x)
                reinterpret_cast<DWORD*>(static_cast<BYTE*>(desc.lpSurface) + y * desc.lPitch)[x] =
                    x < desc.dwWidth / 2 ? colour : 0xFF0000FF;
        ASSERT_EQ(surface->Unlock(nullptr), DD_OK);
    }

    IDirectDraw* directDraw = nullptr;
    IDirectDraw4* directDraw4 = nullptr;
    IDirectDrawSurface4* primary = nullptr;
    IDirectDrawSurface4* back = nullptr;
    HWND window = nullptr;
};

TEST_F(Presenting, WindowedBltFillsTheWindow)
{
    MakeWindow(100, 80);
    ASSERT_EQ(directDraw4->SetCooperativeLevel(window, DDSCL_NORMAL), DD_OK);
    DDSURFACEDESC2 desc{};
    desc.dwSize = sizeof desc;
    desc.dwFlags = DDSD_CAPS;
    desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;
    ASSERT_EQ(directDraw4->CreateSurface(&desc, &primary, nullptr), DD_OK);
    // The same record now describes the source: width and height are needed here, while the
    // primary took its size from the display.
    desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
    desc.dwWidth = 100;
    desc.dwHeight = 80;
    desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_3DDEVICE | DDSCAPS_VIDEOMEMORY;
    ASSERT_EQ(directDraw4->CreateSurface(&desc, &back, nullptr), DD_OK);
    Fill(back, 0xFFFF0000);
    RECT source{0, 0, 100, 80};
    RECT screen{0, 0, 100, 80};
    // Frame after frame, as a program presents: a window that the X server is still settling
    // (mapping, raising) may lose the very first one.
    for (int frame = 0; frame < 20 && ScreenPixel(window, 10, 40).r != 255; ++frame) {
        // An unreadable pixel comes back as -1, which also counts as not yet red and leads to
        // another frame. The loop ends after 20 frames at most, with 19 waits of 20 ms, and the
        // checks below decide the result.
        ASSERT_EQ(primary->Blt(&screen, back, &source, DDBLT_WAIT, nullptr), DD_OK);
        SDL_Delay(frame ? 20 : 0);
    }
    // The halves meet at x = 50, so 10 lies well inside the red one and 90 well inside the blue
    // one.
    const Rgb left = ScreenPixel(window, 10, 40);
    const Rgb right = ScreenPixel(window, 90, 40);
    EXPECT_EQ(left.r, 255);
    EXPECT_EQ(left.b, 0);
    EXPECT_EQ(right.b, 255);
    EXPECT_EQ(right.r, 0);
}

TEST_F(Presenting, FullScreenFlipScalesTheModeOntoTheDesktop)
{
    MakeWindow(640, 480);
    ASSERT_EQ(directDraw4->SetCooperativeLevel(window, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN), DD_OK);
    ASSERT_EQ(directDraw4->SetDisplayMode(640, 480, 32, 0, 0), DD_OK);
    DDSURFACEDESC2 desc{};
    desc.dwSize = sizeof desc;
    desc.dwFlags = DDSD_CAPS | DDSD_BACKBUFFERCOUNT;
    desc.dwBackBufferCount = 1;
    desc.ddsCaps.dwCaps =
        DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX | DDSCAPS_3DDEVICE | DDSCAPS_VIDEOMEMORY;
    ASSERT_EQ(directDraw4->CreateSurface(&desc, &primary, nullptr), DD_OK);
    DDSCAPS2 caps{DDSCAPS_BACKBUFFER, 0, 0, 0};
    // The back buffer comes with the flipping chain and is fetched, not created. The reference
    // obtained here is released in TearDown.
    ASSERT_EQ(primary->GetAttachedSurface(&caps, &back), DD_OK);
    DDSURFACEDESC2 backDesc{};
    backDesc.dwSize = sizeof backDesc;
    ASSERT_EQ(back->GetSurfaceDesc(&backDesc), DD_OK);
    // The back buffer has the size of the program's mode, whatever the size of the desktop.
    EXPECT_EQ(backDesc.dwWidth, 640u);
    EXPECT_EQ(backDesc.dwHeight, 480u);
    Fill(back, 0xFF00FF00);
    int width = 0, height = 0;
    SDL_GetWindowSize(Win32SdlWindow(window), &width, &height);
    // The middle row lies in the picture however tall the bars are, and a quarter of the width
    // falls in its green left half.
    for (int frame = 0; frame < 20 && ScreenPixel(window, width / 4, height / 2).g != 255; ++frame) {
        ASSERT_EQ(primary->Flip(nullptr, DDFLIP_WAIT), DD_OK);
        SDL_Delay(frame ? 20 : 0);
    }

    SDL_DisplayMode desktop{};
    ASSERT_EQ(SDL_GetDesktopDisplayMode(0, &desktop), 0);
    EXPECT_EQ(width, desktop.w);
    EXPECT_EQ(height, desktop.h);
    // 640 x 480 on the 1280 x 1024 test screen: scaled by 2 to 1280 x 960, bars of 32 rows.
    const int bar = (height - width * 480 / 640) / 2;
    // With a bar of 32 rows this samples row 16, inside the bar, and the last check samples row
    // 33, just inside the picture. It needs a desktop narrower than 4:3, as 1280 x 1024 is;
    // otherwise there is no bar at the top.
    const Rgb top = ScreenPixel(window, width / 4, bar / 2);
    const Rgb left = ScreenPixel(window, width / 4, height / 2);
    const Rgb right = ScreenPixel(window, width * 3 / 4, height / 2);
    EXPECT_EQ(top.g, 0);
    EXPECT_EQ(left.g, 255);
    EXPECT_EQ(right.b, 255);
    EXPECT_EQ(ScreenPixel(window, width / 4, bar + 1).g, 255);
}

} // namespace
