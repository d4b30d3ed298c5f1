// The engine's hooks and toolkit against the shared mock and pixel-keeping fakes of the device:
// what it asks of the device, the texture manager and the archive.
#include <saver/CSaverEngine.h>

#include <framework/Vertices.h>
#include <testing/FakeDirectDraw.h>
#include <testing/MockDirectX.h>
#include <testing/TestPictures.h>

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using testing::_;
using testing::NiceMock;
using testing::Return;

struct Engine : CSaverEngine {
    void OnTimer(int, int) override {}
    bool LoadResources() override { return loadResourcesResult; }
    bool loadResourcesResult = true;
};

// An engine whose device calls reach a mock, through the framework's forwarders, with its
// resources in a folder of loose files.
class EngineToolkit : public testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/talvera-toolkit-XXXXXX";
        installDir = mkdtemp(pattern);
        fs::create_directory(installDir / "resources");
        StartImageLibrary();
        engine.realDevice = &mockDevice;
        engine.device = &engine;
        engine.primarySurface = &primary;
        // Nothing here may switch the test run's own screen saver off.
        engine.mode = SAVER_PREVIEW;
    }
    void TearDown() override { fs::remove_all(installDir); }

    void WriteResource(const std::string& name, const Bytes& bytes)
    {
        std::ofstream(installDir / "resources" / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    void OpenResources() { ASSERT_TRUE(engine.OpenResources(installDir.c_str())); }

    // The texture manager on the pixel-keeping fakes, with one 32-bit format.
    void StartTextures()
    {
        fakeDevice.textureFormats = {RgbFormat(32, 0xFF0000, 0xFF00, 0xFF)};
        engine.texManager.Init(&fakeDirectDraw, &fakeDevice);
        engine.screenFormat = TEXFMT_X8R8G8B8;
    }

    fs::path installDir;
    NiceMock<MockDevice3> mockDevice;
    NiceMock<MockSurface4> primary;
    FakeDirectDraw fakeDirectDraw;
    FakeDevice fakeDevice;
    Engine engine;
};

// The vertical field is the given one times the aspect: 90 degrees at 800 x 600 look 120 high.
TEST_F(EngineToolkit, PerspectiveOfNinetyAtFourToThreeIsOneHundredTwentyDegreesHigh)
{
    engine.width = 800;
    engine.height = 600;
    D3DMATRIX projection{};
    EXPECT_CALL(mockDevice, SetTransform(D3DTRANSFORMSTATE_PROJECTION, _))
        .WillOnce([&](D3DTRANSFORMSTATETYPE, LPD3DMATRIX m) {
            projection = *m;
            return 0;
        });
    EXPECT_EQ(engine.SetPerspective(90.0f, 0.1f, 1000.0f), 0);
    const double verticalDegrees = 2.0 * std::atan(1.0 / projection._22) * 180.0 / 3.14159265358979;
    EXPECT_NEAR(verticalDegrees, 120.0, 0.01);
    EXPECT_NEAR(projection._11, projection._22 * 600.0f / 800.0f, 1e-5);
}

// The virtual screen's corners land on the clip space's corners, y down, at any resolution.
TEST_F(EngineToolkit, TwoDimensionalTransformsMapTheVirtualScreenOntoTheWholeScreen)
{
    D3DMATRIX transforms[3]{};
    EXPECT_CALL(mockDevice, SetTransform(_, _)).WillRepeatedly([&](D3DTRANSFORMSTATETYPE state, LPD3DMATRIX m) {
        if (state == D3DTRANSFORMSTATE_WORLD)
            transforms[0] = *m;
        else if (state == D3DTRANSFORMSTATE_VIEW)
            transforms[1] = *m;
        else if (state == D3DTRANSFORMSTATE_PROJECTION)
            transforms[2] = *m;
        return 0;
    });
    EXPECT_EQ(engine.Set2D(0.0f, 1.0f), 0);
    auto clip = [&](float x, float y) {
        float v[4] = {x, y, 0.0f, 1.0f};
        for (const D3DMATRIX& m : transforms) {
            const float* r = &m._11;
            float out[4];
            for (int c = 0; c < 4; ++c)
                out[c] = v[0] * r[c] + v[1] * r[4 + c] + v[2] * r[8 + c] + v[3] * r[12 + c];
            std::copy(out, out + 4, v);
        }
        return std::make_pair(v[0] / v[3], v[1] / v[3]);
    };
    EXPECT_NEAR(clip(0, 0).first, -1.0f, 1e-5);
    EXPECT_NEAR(clip(0, 0).second, 1.0f, 1e-5);
    EXPECT_NEAR(clip(1024, 768).first, 1.0f, 1e-5);
    EXPECT_NEAR(clip(1024, 768).second, -1.0f, 1e-5);
}

TEST_F(EngineToolkit, ASpriteOfAnUnknownTextureIsDrawnUntexturedAsOneStrip)
{
    // The states it sets, among the ones that put the earlier states back afterwards.
    EXPECT_CALL(mockDevice, SetRenderState(_, _)).Times(testing::AnyNumber());
    EXPECT_CALL(mockDevice, SetTextureStageState(_, _, _)).Times(testing::AnyNumber());
    EXPECT_CALL(mockDevice, SetTexture(0, nullptr)).Times(testing::AtLeast(1));
    EXPECT_CALL(mockDevice, SetRenderState(D3DRENDERSTATE_ALPHAREF, 128));
    EXPECT_CALL(mockDevice, SetRenderState(D3DRENDERSTATE_ALPHAFUNC, D3DCMP_GREATER));
    EXPECT_CALL(mockDevice, SetTextureStageState(0, D3DTSS_ADDRESS, D3DTADDRESS_CLAMP));
    std::vector<VertexTex> drawn;
    EXPECT_CALL(mockDevice, DrawPrimitive(D3DPT_TRIANGLESTRIP, D3DFVF_XYZ | D3DFVF_TEX1, _, 4, D3DDP_WAIT))
        .WillOnce([&](D3DPRIMITIVETYPE, DWORD, LPVOID vertices, DWORD count, DWORD) {
            const auto* first = static_cast<const VertexTex*>(vertices);
            drawn.assign(first, first + count);
            return 0;
        });
    EXPECT_EQ(engine.DrawSprite("nothing", 10, 20, 30, 40, false, false, false), 0);
    ASSERT_EQ(drawn.size(), 4u);
    // Bottom left, top left, bottom right, top right, with the picture's top row at y1.
    const float expected[4][4] = {{10, 40, 0, 1}, {10, 20, 0, 0}, {30, 40, 1, 1}, {30, 20, 1, 0}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(drawn[i].x, expected[i][0]);
        EXPECT_EQ(drawn[i].y, expected[i][1]);
        EXPECT_EQ(drawn[i].z, 0.0f);
        EXPECT_EQ(drawn[i].u, expected[i][2]);
        EXPECT_EQ(drawn[i].v, expected[i][3]);
    }
}

struct SplashCase {
    const char* name;
    std::uint32_t width, height;
    RECT destination;
};

void PrintTo(const SplashCase& c, std::ostream* out) { *out << c.name; }

class Splash : public EngineToolkit, public testing::WithParamInterface<SplashCase> {};

// The whole picture, whatever its size, into 640 x 480 at the centre, also beyond a smaller
// screen's edges.
TEST_P(Splash, StretchesThePictureIntoTheMiddleOfTheScreen)
{
    const SplashCase& c = GetParam();
    engine.width = c.width;
    engine.height = c.height;
    WriteResource("splash.jpg", MakeJpeg(100, 50, [](int, int) { return 0xFF3060A0u; }));
    OpenResources();
    StartTextures();
    RECT source{}, destination{};
    IDirectDrawSurface4* from = nullptr;
    EXPECT_CALL(primary, Blt(_, _, _, DDBLT_WAIT, _))
        .WillOnce([&](LPRECT d, LPDIRECTDRAWSURFACE4 s, LPRECT r, DWORD, LPDDBLTFX) {
            destination = *d;
            source = *r;
            from = s;
            return 0;
        });
    EXPECT_EQ(engine.ShowSplash("splash.jpg"), 1);
    EXPECT_EQ(from, engine.texManager.GetSurface("splash"));
    EXPECT_NE(from, nullptr);
    EXPECT_EQ(source.right, 100);
    EXPECT_EQ(source.bottom, 50);
    EXPECT_EQ(destination.left, c.destination.left);
    EXPECT_EQ(destination.top, c.destination.top);
    EXPECT_EQ(destination.right, c.destination.right);
    EXPECT_EQ(destination.bottom, c.destination.bottom);
}

INSTANTIATE_TEST_SUITE_P(Screens, Splash,
                         testing::Values(SplashCase{"At800x600", 800, 600, {80, 60, 720, 540}},
                                         SplashCase{"At1024x768", 1024, 768, {192, 144, 832, 624}},
                                         SplashCase{"At320x240", 320, 240, {-160, -120, 480, 360}}),
                         [](const testing::TestParamInfo<SplashCase>& info) { return std::string(info.param.name); });

TEST_F(EngineToolkit, AMissingSplashReturnsTheBlitsFailureAndSetsTheErrorFlag)
{
    OpenResources();
    StartTextures();
    EXPECT_CALL(primary, Blt(_, nullptr, _, _, _)).WillOnce(Return(DDERR_INVALIDPARAMS));
    EXPECT_EQ(engine.ShowSplash("splash.jpg"), DDERR_INVALIDPARAMS);
    EXPECT_TRUE(engine.errorFlag);
}

TEST_F(EngineToolkit, AnUndecodableTextureGivesTrueAndNoTexture)
{
    WriteResource("broken.jpg", Bytes{0xFF, 0xD8, 'n', 'o'});
    OpenResources();
    StartTextures();
    EXPECT_TRUE(engine.LoadTexture("broken", "broken.jpg", TEXCHOICE_LARGEST_OPAQUE, TEXMEM_MANAGED, 0));
    EXPECT_EQ(engine.texManager.GetTexture("broken"), nullptr);
    EXPECT_FALSE(engine.errorFlag);
}

TEST_F(EngineToolkit, AMissingMemberSetsTheErrorFlag)
{
    OpenResources();
    StartTextures();
    EXPECT_FALSE(engine.LoadTexture("gone", "gone.jpg", TEXCHOICE_LARGEST_OPAQUE, TEXMEM_MANAGED, 0));
    EXPECT_TRUE(engine.errorFlag);
    engine.errorFlag = false;
    CAudio* sound = reinterpret_cast<CAudio*>(1);
    EXPECT_FALSE(engine.LoadSound("gone.ogg", &sound, true, 1));
    EXPECT_TRUE(engine.errorFlag);
    // The streamed sound's record stays until the engine goes.
    EXPECT_EQ(engine.streamedSoundFiles.size(), 1u);
}

// Without the audio thread a sound is a null handle, and a streamed one keeps its file record.
TEST_F(EngineToolkit, ASoundWithoutTheAudioThreadIsANullHandle)
{
    WriteResource("music.ogg", Bytes(64, 0x4F));
    OpenResources();
    CAudio* sound = reinterpret_cast<CAudio*>(1);
    EXPECT_TRUE(engine.LoadSound("music.ogg", &sound, true, 1));
    EXPECT_EQ(sound, nullptr);
    ASSERT_EQ(engine.streamedSoundFiles.size(), 1u);
    EXPECT_EQ(engine.streamedSoundFiles[0]->size, 64u);
    engine.PlaySound(sound, 1.0f, 0.0f, false);
}

// The primary surface's format decides; a format the texture manager does not know, or
// resources that do not load, end the start before the system's screen saver is touched.
struct InitCase {
    const char* name;
    DDPIXELFORMAT screen;
    bool resourcesLoad;
    HRESULT result;
    std::int32_t screenFormat;
};

void PrintTo(const InitCase& c, std::ostream* out) { *out << c.name; }

class DeviceObjects : public EngineToolkit, public testing::WithParamInterface<InitCase> {};

TEST_P(DeviceObjects, NeedAKnownScreenFormatAndTheResources)
{
    const InitCase& c = GetParam();
    EXPECT_CALL(primary, GetSurfaceDesc(_)).WillOnce([&](LPDDSURFACEDESC2 desc) {
        EXPECT_EQ(desc->dwSize, 124u);
        desc->ddpfPixelFormat = c.screen;
        return 0;
    });
    engine.loadResourcesResult = c.resourcesLoad;
    EXPECT_EQ(engine.InitDeviceObjects(), c.result);
    EXPECT_EQ(engine.screenFormat, c.screenFormat);
    EXPECT_EQ(engine.saverSwitchedOff, c.result == 0);
    engine.DeleteDeviceObjects();
}

INSTANTIATE_TEST_SUITE_P(
    Screens, DeviceObjects,
    testing::Values(InitCase{"KnownFormat", RgbFormat(32, 0xFF0000, 0xFF00, 0xFF), true, 0, TEXFMT_X8R8G8B8},
                    InitCase{"UnknownFormat", RgbFormat(32, 0x3FF00000, 0xFFC00, 0x3FF), true, E_FAIL, TEXFMT_UNKNOWN},
                    InitCase{"ResourcesFail", RgbFormat(16, 0xF800, 0x7E0, 0x1F), false, E_FAIL, TEXFMT_R5G6B5}),
    [](const testing::TestParamInfo<InitCase>& info) { return std::string(info.param.name); });

} // namespace
