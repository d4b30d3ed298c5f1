/*
 * Runs the application's device creation, presentation, render target changes and teardown against
 * a mock display and a fake Win32 layer. The depth format callback is tested on its own with lists
 * of formats, without a device. The other tests start from a fixture that hands the mock
 * DirectDraw object to the app, then adjust the formats, app fields or window state and set
 * expectations before the call that should meet them. Results are read from the app's fields and
 * from descriptions captured out of the mock calls.
 */
#include "RecordingApp.h"
#include <testing/MockDisplay.h>

#include <gtest/gtest.h>

#include <ostream>

namespace {

using testing::_;
using testing::DoAll;
using testing::Invoke;
using testing::Return;
using testing::SaveArgPointee;

// The formats stand in the order in which the driver would list them. expectedStencil is compared
// only when expectedDepth is not 0.
struct ZCase {
    const char* name;
    std::vector<DDPIXELFORMAT> formats;
    DWORD stencilBits;
    DWORD expectedDepth; // 0: no format is taken
    DWORD expectedStencil;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of ZCase.
// Failures then show the case name instead of raw bytes.
void PrintTo(const ZCase& c, std::ostream* out) { *out << c.name; }


DDPIXELFORMAT Z(DWORD depth, DWORD stencil = 0) { return MockDisplay::ZFormat(depth, stencil); }

DDPIXELFORMAT NotZ()
{
    // The depth of 24 bits would be acceptable, so only the flags can cause the rejection.
    DDPIXELFORMAT format = Z(24);
    format.dwFlags = DDPF_RGB;
    return format;
}

class ZBufferChoice : public testing::TestWithParam<ZCase> {};

TEST_P(ZBufferChoice, FirstAcceptableFormatInDriverOrderWins)
{
    const ZCase& c = GetParam();
    // This structure is both request and answer: the callback reads the wanted stencil bits from
    // it and writes the chosen format over it. dwSize stays 0 until a format is taken, which is
    // how the none case is recognised below.
    DDPIXELFORMAT wanted{};
    wanted.dwStencilBitDepth = c.stencilBits;
    // The loop plays the part of the DirectDraw enumeration, which stops when the callback returns
    // DDENUMRET_CANCEL. The format is copied because the callback takes a pointer to a modifiable
    // one.
    for (DDPIXELFORMAT format : c.formats)
        if (CDX6App::EnumZBufferFormatsCallback(&format, &wanted) == DDENUMRET_CANCEL)
            break;
    if (c.expectedDepth == 0) {
        EXPECT_EQ(wanted.dwSize, 0u);
    } else {
        EXPECT_EQ(wanted.dwSize, sizeof(DDPIXELFORMAT));
        EXPECT_EQ(wanted.dwZBufferBitDepth, c.expectedDepth);
        EXPECT_EQ(wanted.dwStencilBitDepth, c.expectedStencil);
    }
}

// In WishNeedsEnoughStencilBits, 4 bits are wanted: Z(15, 8) fails on depth, Z(16, 1) on stencil,
// and Z(32, 8) is taken with all its 8 bits. The names become part of the test names, so they must
// be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Formats, ZBufferChoice,
    testing::Values(ZCase{"SixteenBitsListedFirstBeatsDeeper", {Z(16), Z(24)}, 0, 16, 0},
                    ZCase{"FifteenBitsOrLessNeverTaken", {Z(15), Z(8), Z(32)}, 0, 32, 0},
                    ZCase{"StencilFormatsPassedOverWithoutAWish", {Z(24, 8), Z(16)}, 0, 16, 0},
                    ZCase{"OnlyStencilFormatsWithoutAWishGiveNone", {Z(24, 8), Z(32, 8)}, 0, 0, 0},
                    ZCase{"WishNeedsAStencilFormat", {Z(24), Z(24, 8)}, 8, 24, 8},
                    ZCase{"WishNeedsEnoughStencilBits", {Z(15, 8), Z(16, 1), Z(32, 8)}, 4, 32, 8},
                    ZCase{"NonDepthFormatsPassedOver", {NotZ(), Z(16)}, 0, 16, 0},
                    ZCase{"EmptyListGivesNone", {}, 0, 0, 0}),
    [](const testing::TestParamInfo<ZCase>& info) { return std::string(info.param.name); });

class DeviceCreation : public testing::Test {
protected:
    void SetUp() override
    {
        // The fake window state is global and several tests change it, so each test begins by
        // resetting it.
        fakewin32::Reset();
        display = std::make_unique<MockDisplay>();
        app = std::make_unique<RecordingApp>();
        // CreateDevice runs inside Run, after DirectDraw exists.
        app->directDraw4 = &display->directDraw4;
        // The class has to exist before CreateDevice makes the window, and its procedure is what
        // brings messages such as WM_MOVE to the app.
        WNDCLASSA windowClass{};
        windowClass.lpfnWndProc = CDX6App::DX6AppWndProc;
        windowClass.lpszClassName = CDX6App::kWindowClass;
        RegisterClassA(&windowClass);
    }

    // Members are destroyed in reverse order, so the app goes first. It holds raw pointers into
    // the display and must not outlive it.
    std::unique_ptr<MockDisplay> display;
    std::unique_ptr<RecordingApp> app;
};

TEST_F(DeviceCreation, NoSuitableZFormatFailsWithItsOwnCode)
{
    // The only format on offer has stencil bits, which are passed over when none are wanted.
    // DestroyDevice must still succeed after creation stopped halfway.
    display->zFormats = {Z(24, 8)};
    EXPECT_EQ(app->CreateDevice(), DDERR_EXCEPTION);
    EXPECT_FALSE(app->deviceReady);
    EXPECT_EQ(app->DestroyDevice(), 0);
}

TEST_F(DeviceCreation, TheChosenZFormatMakesTheZBufferOfTheBackBufferSize)
{
    display->zFormats = {Z(15), Z(24), Z(32)};
    DDSURFACEDESC2 made{};
    // gMock tries the newest expectation first, so the depth buffer request meets the one below
    // and the other surfaces fall back to this one. Without it they would match nothing and fail
    // the test.
    EXPECT_CALL(display->directDraw4, CreateSurface(_, _, _)).Times(testing::AnyNumber());
    EXPECT_CALL(display->directDraw4,
                CreateSurface(testing::Truly([](LPDDSURFACEDESC2 d) { return (d->ddsCaps.dwCaps & DDSCAPS_ZBUFFER) != 0; }),
                              _, _))
        .WillOnce(DoAll(SaveArgPointee<0>(&made), testing::SetArgPointee<1>(&display->depth), Return(0)));
    EXPECT_CALL(display->back, AddAttachedSurface(&display->depth)).WillOnce(Return(0));
    ASSERT_EQ(app->CreateDevice(), 0);
    EXPECT_EQ(made.ddpfPixelFormat.dwZBufferBitDepth, 24u);
    EXPECT_EQ(made.dwWidth, 800u);
    EXPECT_EQ(made.dwHeight, 600u);
    EXPECT_EQ(made.ddsCaps.dwCaps, DDSCAPS_ZBUFFER | DDSCAPS_VIDEOMEMORY);
}

TEST_F(DeviceCreation, InitDeviceObjectsSeesAReadyDeviceWithItsViewport)
{
    D3DVIEWPORT2 set{};
    EXPECT_CALL(display->viewport, SetViewport2(_)).WillOnce(DoAll(SaveArgPointee<0>(&set), Return(0)));
    EXPECT_CALL(display->device, AddViewport(&display->viewport)).WillOnce(Return(0));
    EXPECT_CALL(display->device, SetCurrentViewport(&display->viewport)).WillOnce(Return(0));
    // The flag stays false if the hook is not called, so the later check covers both the call and
    // the state seen in it.
    bool readyInHook = false;
    app->onInitDeviceObjects = [&] { readyInHook = app->deviceReady && app->viewport == &display->viewport; };
    // Set beforehand so that the check below proves creation clears it.
    app->clockStarted = true;
    ASSERT_EQ(app->CreateDevice(), 0);
    EXPECT_TRUE(readyInHook);
    EXPECT_FALSE(app->clockStarted);
    // The app puts itself in place as the device and keeps the real one in realDevice, so calls
    // through app->device reach the app first.
    EXPECT_EQ(app->device, static_cast<IDirect3DDevice3*>(app.get()));
    EXPECT_EQ(app->realDevice, &display->device);
    // D3DVIEWPORT2 has eleven fields of 4 bytes each, hence 44.
    EXPECT_EQ(set.dwSize, 44u);
    EXPECT_EQ(set.dwWidth, 800u);
    EXPECT_EQ(set.dwHeight, 600u);
    EXPECT_EQ(set.dvClipX, -1.0f);
    EXPECT_EQ(set.dvClipY, 1.0f);
    EXPECT_EQ(set.dvMaxZ, 1.0f);
}

TEST_F(DeviceCreation, FullScreenAsksForExclusiveModeAndTheDisplayMode)
{
    // The sequence fixes the order of the calls. The window must already exist when the
    // cooperative level is set, and a refused display mode ends creation with its own code.
    testing::InSequence order;
    EXPECT_CALL(display->directDraw4, GetDisplayMode(_)).WillOnce(Return(0));
    EXPECT_CALL(display->directDraw4, SetCooperativeLevel(testing::Ne(nullptr), DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN))
        .WillOnce(Return(0));
    EXPECT_CALL(display->directDraw4, SetDisplayMode(800, 600, 32, 0, 0)).WillOnce(Return(DDERR_UNSUPPORTED));
    EXPECT_EQ(app->CreateDevice(), DDERR_UNSUPPORTED);
}

TEST_F(DeviceCreation, InitDeviceObjectsFailureIsReturnedWithTheDeviceReady)
{
    app->initDeviceObjectsResult = E_FAIL;
    EXPECT_EQ(app->CreateDevice(), E_FAIL);
    // The device stays marked ready although the hook failed, so the teardown that follows still
    // calls DeleteDeviceObjects to free whatever the hook had made.
    EXPECT_TRUE(app->deviceReady);
    app->DestroyDevice();
    EXPECT_EQ(app->Count("DeleteDeviceObjects"), 1);
}

TEST_F(DeviceCreation, StartMousePositionIsInClientCoordinates)
{
    fakewin32::Get().windowX = 100;
    fakewin32::Get().windowY = 50;
    // The cursor is in screen coordinates: 300 - 100 = 200 and 200 - 50 = 150 after taking off the
    // window position.
    fakewin32::Get().cursor = {300, 200};
    ASSERT_EQ(app->CreateDevice(), 0);
    EXPECT_EQ(app->mouseX, 200);
    EXPECT_EQ(app->mouseY, 150);
}

TEST_F(DeviceCreation, WindowedDeviceTakesTheClientSizeAndPresentsByCopy)
{
    app->fullScreen = false;
    // The client size replaces the width and height the app had before, and becomes the size of
    // the copied area below.
    fakewin32::Get().clientRect = {0, 0, 640, 480};
    fakewin32::Get().windowX = 10;
    fakewin32::Get().windowY = 20;
    EXPECT_CALL(display->directDraw4, SetCooperativeLevel(_, DDSCL_NORMAL)).WillOnce(Return(0));
    ASSERT_EQ(app->CreateDevice(), 0);
    EXPECT_EQ(app->width, 640u);
    EXPECT_EQ(app->height, 480u);

    RECT dest{}, source{};
    // A windowed frame is copied to the primary surface, which spans the screen, so the
    // destination has to be shifted by the window position while the source starts at the back
    // buffer's own origin.
    EXPECT_CALL(display->primary, Blt(_, &display->back, _, DDBLT_WAIT, nullptr))
        .WillOnce(DoAll(SaveArgPointee<0>(&dest), SaveArgPointee<2>(&source), Return(0)));
    EXPECT_EQ(app->PresentFrame(), 0);
    // The window's WM_MOVE came before its client size was known.
    EXPECT_EQ(dest.left, 10);
    EXPECT_EQ(dest.top, 20);
    EXPECT_EQ(source.right, 640);
    EXPECT_EQ(source.bottom, 480);
}

TEST_F(DeviceCreation, TeardownReleasesInReverseOrderAndLeavesExclusiveMode)
{
    ASSERT_EQ(app->CreateDevice(), 0);
    // The sequence starts only after creation, so it orders the teardown calls alone. Exclusive
    // mode is left last, while the window it was set for still exists.
    testing::InSequence order;
    EXPECT_CALL(display->viewport, Release()).WillOnce(Return(0));
    EXPECT_CALL(display->device, Release()).WillOnce(Return(0));
    EXPECT_CALL(display->depth, Release()).WillOnce(Return(0));
    EXPECT_CALL(display->back, Release()).WillOnce(Return(0));
    EXPECT_CALL(display->primary, Release()).WillOnce(Return(0));
    EXPECT_CALL(display->direct3D, Release()).WillOnce(Return(0));
    EXPECT_CALL(display->directDraw4, SetCooperativeLevel(app->hWnd, DDSCL_NORMAL)).WillOnce(Return(0));
    EXPECT_EQ(app->DestroyDevice(), 0);
    EXPECT_FALSE(app->deviceReady);
    EXPECT_EQ(app->viewport, nullptr);
    EXPECT_EQ(app->direct3D, nullptr);
    EXPECT_FALSE(fakewin32::IsLiveWindow(app->hWnd));
}

TEST_F(DeviceCreation, FailureToLeaveExclusiveModeKeepsTheWindow)
{
    ASSERT_EQ(app->CreateDevice(), 0);
    // A refusal here stops the teardown: the code is passed on, the window survives and
    // deviceReady stays set.
    EXPECT_CALL(display->directDraw4, SetCooperativeLevel(_, DDSCL_NORMAL)).WillOnce(Return(DDERR_GENERIC));
    EXPECT_EQ(app->DestroyDevice(), DDERR_GENERIC);
    EXPECT_TRUE(fakewin32::IsLiveWindow(app->hWnd));
    EXPECT_TRUE(app->deviceReady);
}

TEST_F(DeviceCreation, RenderSurfaceTakesTheTargetsOwnSizeWithoutAnArea)
{
    ASSERT_EQ(app->CreateDevice(), 0);
    testing::NiceMock<MockSurface4> target;
    // With a null area the viewport size can come only from this description, whose 256 by 128
    // differs from the 800 by 600 back buffer.
    EXPECT_CALL(target, GetSurfaceDesc(_)).WillOnce(Invoke([](LPDDSURFACEDESC2 desc) {
        desc->dwWidth = 256;
        desc->dwHeight = 128;
        return HRESULT(0);
    }));
    D3DVIEWPORT2 set{};
    EXPECT_CALL(display->device, SetRenderTarget(&target, 0)).WillOnce(Return(0));
    EXPECT_CALL(display->viewport, SetViewport2(_)).WillOnce(DoAll(SaveArgPointee<0>(&set), Return(0)));
    EXPECT_EQ(app->SetRenderSurface(&target, nullptr), 0);
    EXPECT_EQ(set.dwX, 0u);
    EXPECT_EQ(set.dwWidth, 256u);
    EXPECT_EQ(set.dwHeight, 128u);

    // An area sets the origin from its left and top and the size from the differences: 110 - 10 =
    // 100 and 70 - 20 = 50.
    RECT area{10, 20, 110, 70};
    EXPECT_CALL(display->device, SetRenderTarget(&display->back, 0)).WillOnce(Return(0));
    EXPECT_CALL(display->viewport, SetViewport2(_)).WillOnce(DoAll(SaveArgPointee<0>(&set), Return(0)));
    EXPECT_EQ(app->SetRenderSurface(&display->back, &area), 0);
    EXPECT_EQ(set.dwX, 10u);
    EXPECT_EQ(set.dwY, 20u);
    EXPECT_EQ(set.dwWidth, 100u);
    EXPECT_EQ(set.dwHeight, 50u);
}

} // namespace
