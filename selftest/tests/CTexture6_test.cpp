// The self-test's texture layer on the pixel-keeping DirectDraw fakes: the embedded texture
// decoded into surfaces of the chosen format, the flags, and every failure with its log text.
#include "RecordingLogApp.h"

#include <selftest/CTexManager.h>
#include <selftest/TestTexture.h>

#include <testing/FakeDirectDraw.h>

#include <IL/il.h>
#include <gtest/gtest.h>

#include <functional>

namespace {

constexpr int kResource = 103;
// Expected both for a resource that can't be found and for one that DevIL refuses. The literal is
// too large for a signed 32-bit value, hence the cast.
constexpr HRESULT kUndecodable = static_cast<HRESULT>(0x887602C2u);

// The device formats, with the first 32-bit ones after 16-bit ones.
const std::vector<DDPIXELFORMAT> kDeviceFormats{kR5G6B5, kA4R4G4B4, kX8R8G8B8, kA8R8G8B8};

class SelfTestTexture : public testing::Test {
protected:
    // DevIL must be initialised before its first use; once for the whole suite is enough.
    static void SetUpTestSuite() { ilInit(); }
    void SetUp() override { device.textureFormats = kDeviceFormats; }

    HRESULT Load(std::int32_t flags, int number = kResource)
    {
        return texture.LoadFromResource(&directDraw, &device, number, "TEX", flags, &log);
    }
    // Surfaces are numbered in the order they were made. at() throws when there is no such
    // surface, so a missing one fails the test instead of being read.
    FakeSurface& Made(int i = 0) { return *directDraw.surfaces.at(static_cast<std::size_t>(i)); }

    // The texture is declared last and so destroyed first, while the DirectDraw fake that made its
    // surfaces is still alive.
    FakeDirectDraw directDraw;
    FakeDevice device;
    RecordingLogApp log;
    CTexture6 texture;
};

// B, G, R, A of a pixel of a surface in BGRA order.
std::uint32_t Bgra(int r, int g, int b, int a) { return std::uint32_t(a) << 24 | r << 16 | g << 8 | b; }

TEST(SelfTestTextureResource, IsADxt3PictureOf128By128WithoutMipLevels)
{
    // A DDS file has 4 bytes of magic and a 124-byte header, and DXT3 takes 16 bytes for each
    // block of 4 x 4 pixels: 128 + 32 * 32 * 16 = 16,512. That leaves no room for further levels.
    // The format code lies at 4 + 80 = 84.
    ASSERT_EQ(kTestTextureSize, 16512u);
    HRSRC resource = FindResourceA(nullptr, MAKEINTRESOURCEA(103), "TEX");
    ASSERT_NE(resource, nullptr);
    EXPECT_EQ(SizeofResource(nullptr, resource), 16512u);
    const auto* bytes = static_cast<const unsigned char*>(LockResource(LoadResource(nullptr, resource)));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes), 4), "DDS ");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes) + 84, 4), "DXT3");
}

TEST_F(SelfTestTexture, TheEmbeddedPictureBecomesAManagedTextureWithItsCheckerboard)
{
    ASSERT_EQ(Load(0), 0);
    EXPECT_EQ(texture.width, 128);
    EXPECT_EQ(texture.height, 128);
    // The level count is 4 even though flags 0 asks for no chain; it takes effect only with
    // kMipChain.
    EXPECT_EQ(texture.mipLevels, 4);
    EXPECT_EQ(texture.sourceKind, CTexture6::kResourceSource);
    ASSERT_NE(texture.GetD3DTexture(), nullptr);
    ASSERT_EQ(directDraw.requests.size(), 1u);
    const DDSURFACEDESC2& asked = directDraw.requests[0];
    EXPECT_EQ(asked.ddsCaps.dwCaps, DDSCAPS_TEXTURE);
    EXPECT_EQ(asked.ddsCaps.dwCaps2, DDSCAPS2_TEXTUREMANAGE);
    EXPECT_EQ(asked.ddpfPixelFormat.dwRGBAlphaBitMask, 0xFF000000u);

    FakeSurface& s = Made();
    // Colour blue-violet everywhere; the top-left block has exactly 129, 128, 255.
    EXPECT_EQ(s.Pixel(0, 0), Bgra(129, 128, 255, 136));
    struct Spot {
        int x, y, alpha;
    };
    // DXT3 stores 4 bits of alpha for each pixel, widened by 17, so 136 is 8 * 17 and 119 is 7 *
    // 17 and both can be compared exactly. Neighbours such as x = 14 and x = 15 in row 0 pin the
    // edges of the pattern to the pixel.
    const Spot spots[] = {
        {14, 0, 136}, {15, 0, 0},     {27, 13, 0},   {28, 13, 136}, {43, 0, 0},    {56, 41, 0},
        {0, 14, 136}, {20, 14, 136},  {56, 28, 136}, {0, 15, 0},    {13, 15, 0},   {14, 15, 136},
        {28, 27, 136}, {29, 27, 0},   {42, 56, 136}, {56, 56, 136}, {57, 0, 119},  {0, 57, 119},
        {127, 127, 119}, {64, 30, 119},
    };
    for (const Spot& p : spots)
        EXPECT_EQ(s.Pixel(p.x, p.y) >> 24, std::uint32_t(p.alpha)) << p.x << "," << p.y;
    // Steps of 9 and 7 are no multiples of 4, so the samples fall on every row and column position
    // within the 4 x 4 blocks. Red and green get a tolerance of 3 because the compressed colours
    // are approximate.
    for (int y = 0; y < 128; y += 9) {
        for (int x = 0; x < 128; x += 7) {
            const std::uint32_t p = s.Pixel(x, y);
            EXPECT_NEAR(int(p >> 16 & 0xFF), 129, 3);
            EXPECT_NEAR(int(p >> 8 & 0xFF), 128, 3);
            EXPECT_EQ(p & 0xFF, 255u);
        }
    }
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(SelfTestTexture, ASurfaceWithRedInTheLowestByteGetsRgbaOrder)
{
    // Both formats have 32 bits and alpha, so the first one listed is taken. The helper names the
    // places of BGRA order; here blue 255 lies where it puts red, which makes the pixel
    // 0x88FF8081.
    device.textureFormats = {kA8B8G8R8, kA8R8G8B8};
    ASSERT_EQ(Load(0), 0);
    EXPECT_EQ(Made().Pixel(0, 0), Bgra(255, 128, 129, 136)); // red 129 lies in the lowest byte
}

TEST_F(SelfTestTexture, FlagsChooseTheSurfaceKindAndMemory)
{
    struct Case {
        std::int32_t flags;
        DWORD caps;
        DWORD caps2;
        bool texture;
    };
    // Local video memory wins when system memory is asked for too, and the managed bit is gone in
    // each of these cases. For a plain surface the mip flag has no effect, while the system memory
    // flag still moves it.
    const Case cases[] = {
        {CTexture6::kSystemMemory, DDSCAPS_TEXTURE | DDSCAPS_SYSTEMMEMORY, 0, true},
        {CTexture6::kLocalVideoMemory | CTexture6::kSystemMemory,
         DDSCAPS_TEXTURE | DDSCAPS_VIDEOMEMORY | DDSCAPS_LOCALVIDMEM, 0, true},
        {CTexture6::kPlainSurface, DDSCAPS_OFFSCREENPLAIN | DDSCAPS_VIDEOMEMORY, 0, false},
        {CTexture6::kPlainSurface | CTexture6::kSystemMemory | CTexture6::kMipChain,
         DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY, 0, false},
    };
    for (const Case& c : cases) {
        // A new DirectDraw fake for each case keeps requests[0] the request of that case. The
        // texture is declared after it and is destroyed before it.
        FakeDirectDraw made;
        CTexture6 t;
        ASSERT_EQ(t.LoadFromResource(&made, &device, kResource, "TEX", c.flags, nullptr), 0);
        ASSERT_EQ(made.requests.size(), 1u);
        EXPECT_EQ(made.requests[0].ddsCaps.dwCaps, c.caps) << c.flags;
        EXPECT_EQ(made.requests[0].ddsCaps.dwCaps2, c.caps2) << c.flags;
        EXPECT_EQ(t.GetD3DTexture() != nullptr, c.texture) << c.flags;
        // A plain surface is 32-bit without alpha.
        EXPECT_EQ(made.requests[0].ddpfPixelFormat.dwRGBAlphaBitMask, c.texture ? 0xFF000000u : 0u);
    }
}

TEST_F(SelfTestTexture, AMipChainFillsFourLevelsFromBuiltMipmaps)
{
    ASSERT_EQ(Load(CTexture6::kMipChain), 0);
    const DDSURFACEDESC2& asked = directDraw.requests.at(0);
    EXPECT_EQ(asked.dwMipMapCount, 4u);
    EXPECT_EQ(asked.ddsCaps.dwCaps, DDSCAPS_TEXTURE | DDSCAPS_MIPMAP | DDSCAPS_COMPLEX);
    FakeSurface& top = Made();
    ASSERT_EQ(top.LevelCount(), 4);
    // The widths must be 64, 32 and 16. The last pixel of each level is read, so a copy that
    // stopped early would show.
    for (int level = 1; level < 4; ++level) {
        FakeSurface* s = top.Level(level);
        EXPECT_EQ(s->desc.dwWidth, 128u >> level);
        // Every level was written: the fakes start with 0xCD bytes.
        const std::uint32_t far = s->Pixel(static_cast<int>(s->desc.dwWidth) - 1, static_cast<int>(s->desc.dwHeight) - 1);
        // An untouched pixel would give 205 here and in the blue byte, neither of which matches
        // the picture.
        EXPECT_EQ(far >> 24, 119u) << level;
        EXPECT_EQ(far & 0xFF, 255u) << level;
    }
    EXPECT_EQ(top.references, 2u); // its own and the texture interface's; no level reference kept
}

// A BMP whose header states 8 by 2,097,160 pixels over 95 bytes: DevIL would allocate and flip
// a picture of that size.
const unsigned char kOverstatedBmp[] = {
    0x42, 0x4d, 0xf6, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x36, 0x00, 0x00, 0x00, 0x28, 0x00, 0x00, 0x00, 0x08,
    0x00, 0x00, 0x00, 0x08, 0x00, 0x20, 0x00, 0x01, 0x00, 0x18, 0x00, 0x00, 0x00, 0x00, 0x00, 0xc0, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0xb6, 0x49, 0x00, 0xb6, 0x24, 0x00, 0xdb, 0x24, 0x00, 0xdb, 0x24, 0x00, 0xdb, 0x24,
    0x00, 0xdb, 0x24, 0x00, 0xdb, 0x24, 0x00, 0xdb, 0x24, 0x00, 0xdb, 0x24, 0x00, 0xdb, 0x00, 0x00, 0xff, 0x00, 0x00,
    0xff, 0x00, 0x00, 0xff, 0x00, 0x00, 0xff, 0x00, 0x00, 0xff, 0x00, 0x00, 0xff, 0x00, 0x00, 0xff, 0x00, 0x00, 0xff};
// Number 104 must stay unregistered, because the missing-resource case below asks for it.
constexpr int kOverstatedResource = 105;
// Registers the picture during static initialisation, before any test runs; the value itself is
// not needed.
const bool kOverstatedRegistered =
    Win32EmbedResource("TEX", MAKEINTRESOURCEA(kOverstatedResource), kOverstatedBmp, sizeof kOverstatedBmp);

TEST_F(SelfTestTexture, FailuresLogTheirStepAndGiveTheirCode)
{
    struct Case {
        const char* what;
        std::function<void(FakeDirectDraw&, FakeDevice&)> arrange;
        int number;
        HRESULT result;
        const char* text;
    };
    // Each case breaks one step further along: finding the bytes, decoding them, choosing a
    // format, making the surface, locking it. In the format case kX8R8G8B8 has 32 bits but no
    // alpha, so it must be passed over.
    const Case cases[] = {
        {"missing resource", [](FakeDirectDraw&, FakeDevice&) {}, 104, kUndecodable,
         "ERROR: Can't load texture file (DevIL error)"},
        {"header states more than the data", [](FakeDirectDraw&, FakeDevice&) {}, kOverstatedResource, kUndecodable,
         "ERROR: Can't load texture file (DevIL error)"},
        {"no 32-bit format with alpha", [](FakeDirectDraw&, FakeDevice& d) { d.textureFormats = {kR5G6B5, kX8R8G8B8}; },
         kResource, E_OUTOFMEMORY, "ERROR: can't select texture format"},
        {"surface refused", [](FakeDirectDraw& dd, FakeDevice&) { dd.createResult = DDERR_OUTOFVIDEOMEMORY; },
         kResource, DDERR_OUTOFVIDEOMEMORY, "ERROR: can't create surface (CTexture6::CreateSurface)"},
        {"surface busy", [](FakeDirectDraw& dd, FakeDevice&) { dd.failLockOfSurface = 1; }, kResource,
         DDERR_SURFACEBUSY, "ERROR: can't lock surface (CTexture6::FillSurface)"},
    };
    for (const Case& c : cases) {
        FakeDirectDraw failing;
        FakeDevice formats;
        formats.textureFormats = kDeviceFormats;
        RecordingLogApp lines;
        CTexture6 t;
        // Must come after the default formats are set, since a case may replace them.
        c.arrange(failing, formats);
        EXPECT_EQ(t.LoadFromResource(&failing, &formats, c.number, "TEX", 0, &lines), c.result) << c.what;
        EXPECT_TRUE(lines.Logged(c.text)) << c.what;
        // The failing step logs its own text first and LoadFromResource adds its text last, so the
        // log leads from the cause to the caller.
        EXPECT_EQ(lines.lines.back(), "ERROR: while creating surface (CTexture6::LoadFromResource)") << c.what;
        // Holds for the busy surface too, where the failure comes after the surface was made.
        EXPECT_EQ(t.GetD3DTexture(), nullptr) << c.what;
    }
}

TEST_F(SelfTestTexture, LoadingAgainReleasesTheOldSurfaces)
{
    // Both loads go into the same object. Without the release at the start of the second one, two
    // surfaces would be alive.
    ASSERT_EQ(Load(0), 0);
    ASSERT_EQ(Load(0), 0);
    EXPECT_EQ(directDraw.live, 1);
}

// ---- The manager ----------------------------------------------------------------------------

TEST_F(SelfTestTexture, TheManagerKeepsALoadedTextureUnderItsNameAndDropsAFailedOne)
{
    CTexManager manager;
    ASSERT_EQ(manager.LoadTexture("empty", &directDraw, &device, kResource, 0, &log), 0);
    CTexture6* loaded = manager.GetTexture("empty");
    ASSERT_NE(loaded, nullptr);
    EXPECT_NE(loaded->GetD3DTexture(), nullptr);

    // Only a 16-bit format is left, so the next load fails while choosing its format.
    device.textureFormats = {kR5G6B5};
    EXPECT_EQ(manager.LoadTexture("other", &directDraw, &device, kResource, 0, &log), E_OUTOFMEMORY);
    EXPECT_EQ(log.lines.back(), "ERROR (CTexManager): can't load texture");
    // A lookup that finds no match gives the first entry, so a returned pointer does not prove
    // that the name is present.
    EXPECT_EQ(manager.GetTexture("other"), loaded); // not kept: the first entry answers
    EXPECT_EQ(directDraw.live, 1);
}

TEST(SelfTestTexManager, LookupsTakeTheFirstMatchAndOtherwiseTheFirstEntry)
{
    CTexManager manager;
    EXPECT_EQ(manager.GetTexture("empty"), nullptr);
    // The test never deletes these three; it relies on the manager to own what AddTexture
    // receives.
    auto* first = new CTexture6;
    auto* second = new CTexture6;
    auto* third = new CTexture6;
    manager.AddTexture("a", first);
    manager.AddTexture("b", second);
    manager.AddTexture("b", third);
    EXPECT_EQ(manager.GetTexture("b"), second);
    EXPECT_EQ(manager.GetTexture("B"), first); // names match case-sensitively
    EXPECT_EQ(manager.GetTexture("missing"), first);

    // Removes only the first entry of that name, so the second "b" now answers.
    EXPECT_TRUE(manager.RemoveTexture("b"));
    EXPECT_EQ(manager.GetTexture("b"), third);
    // With "a" gone, the remaining entry moves to the front and becomes the answer for unknown
    // names.
    EXPECT_TRUE(manager.RemoveTexture("a"));
    EXPECT_EQ(manager.GetTexture("missing"), third);
    // Unlike a lookup, removing does tell whether the name was there.
    EXPECT_FALSE(manager.RemoveTexture("a"));
    manager.ClearTextures();
    EXPECT_EQ(manager.GetTexture("b"), nullptr);
}

TEST_F(SelfTestTexture, TheManagerReleasesItsTexturesWhenItGoes)
{
    {
        // The inner block ends the manager while the DirectDraw fake still lives, so the count of
        // living surfaces can be seen falling from 1 to 0.
        CTexManager manager;
        ASSERT_EQ(manager.LoadTexture("empty", &directDraw, &device, kResource, 0, nullptr), 0);
        EXPECT_EQ(directDraw.live, 1);
    }
    EXPECT_EQ(directDraw.live, 0);
}

} // namespace
