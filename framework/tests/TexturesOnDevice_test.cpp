// The texture manager and the text renderer on the real device: pictures are loaded, drawn and
// read back from the render target.
#include <testing/DDrawFixture.h>
#include <testing/TestPictures.h>

#include <framework/CFont_monospaced.h>
#include <framework/CTexManager6.h>
#include <framework/FontImage.h>
#include <framework/MipLevels.h>

#include <memory>

namespace {

// Gives each test its own texture manager on the fixture's real device. Init takes directDraw4 and
// device, so it runs after the base SetUp, and TearDown goes in reverse: the textures are released
// before the base fixture takes its objects down.
class TexturesOnDeviceTest : public DDrawFixture {
protected:
    void SetUp() override
    {
        DDrawFixture::SetUp();
        StartImageLibrary();
        manager.Init(directDraw4, device);
    }
    void TearDown() override
    {
        manager.ReleaseAll();
        DDrawFixture::TearDown();
    }

    // Every pixel of the render target, in its memory order.
    std::vector<Pixel> ReadAll()
    {
        std::vector<Pixel> pixels;
        DDSURFACEDESC2 desc{};
        desc.dwSize = sizeof desc;
        EXPECT_EQ(backBuffer->Lock(nullptr, &desc, DDLOCK_WAIT | DDLOCK_READONLY, nullptr), DD_OK);
        // A failed Lock leaves lpSurface at the null that desc{} gave it, so no row is read and
        // the caller gets an empty vector.
        for (int y = 0; y < kHeight && desc.lpSurface != nullptr; ++y) {
            // Rows lie lPitch bytes apart, which may be more than 4 * kWidth, so each row's
            // address comes from the pitch.
            const BYTE* row = static_cast<const BYTE*>(desc.lpSurface) + y * desc.lPitch;
            for (int x = 0; x < kWidth; ++x) {
                pixels.push_back({row[4 * x], row[4 * x + 1], row[4 * x + 2], row[4 * x + 3]});
            }
        }
        EXPECT_EQ(backBuffer->Unlock(nullptr), DD_OK);
        return pixels;
    }

    CTexManager6 manager;
};

constexpr std::uint32_t kRed = 0xFFFF0000;
constexpr std::uint32_t kBlue = 0xFF0000FF;

struct DevicePictureCase {
    const char* what;
    Bytes (*make)(int width, int height, const Painter& paint);
    TexFormatChoice choice;
    TexFormat format;  // what the device's table gives for the choice
    int tolerance;
};

// GoogleTest finds this overload by argument type and prints the case's name instead of its raw
// bytes when a test fails.
void PrintTo(const DevicePictureCase& c, std::ostream* out) { *out << c.what; }

class PictureOnDeviceTest : public TexturesOnDeviceTest, public ::testing::WithParamInterface<DevicePictureCase> {};

// MakeDds also takes a list of mip levels, and a default argument is not part of a function's
// type, so it needs this wrapper to fit the make pointer.
Bytes MakeDdsPlain(int width, int height, const Painter& paint) { return MakeDds(width, height, paint); }

TEST_P(PictureOnDeviceTest, DrawsThePicturesTopRowAtTheTop)
{
    const DevicePictureCase& c = GetParam();
    // Rows 0 to 7 are red and rows 8 to 15 blue, so a picture loaded upside down shows the two
    // colours swapped.
    const Bytes file = c.make(16, 16, [](int, int y) { return y < 8 ? kRed : kBlue; });
    TextureRecord* record = manager.LoadFromMemory("picture", file.data(), std::uint32_t(file.size()), c.choice,
                                                   TEXMEM_MANAGED, 0);
    ASSERT_NE(record, nullptr);
    // The format is checked by itself because solid red and blue would look much the same on
    // screen in several formats.
    EXPECT_EQ(record->format, c.format);

    // Green is in neither half of the picture, so a spot the quad fails to cover cannot pass for
    // red or blue.
    Clear(0xFF00FF00);
    ASSERT_EQ(device->SetTexture(0, manager.GetTexture("picture")), D3D_OK);
    ASSERT_EQ(device->BeginScene(), D3D_OK);
    DrawQuad(0, 0, kWidth, kHeight, 0xFFFFFFFF);
    ASSERT_EQ(device->EndScene(), D3D_OK);
    // Unbinds the texture, so that the device no longer holds it when TearDown releases the
    // manager's textures.
    device->SetTexture(0, nullptr);

    // Each picture row covers four rows of the target; rows 5 and 11 are clear of JPEG's blur.
    for (int x : {4, 32, 60}) {
        // At four target rows to a picture row, y 4, 20, 44 and 60 fall in picture rows 1, 5, 11
        // and 15.
        ExpectNear(Read(x, 4), Pixel{0, 0, 255, 255}, c.tolerance, "top");
        ExpectNear(Read(x, 20), Pixel{0, 0, 255, 255}, c.tolerance, "above the middle");
        ExpectNear(Read(x, 44), Pixel{255, 0, 0, 255}, c.tolerance, "below the middle");
        ExpectNear(Read(x, 60), Pixel{255, 0, 0, 255}, c.tolerance, "bottom");
    }
}

// The tolerances follow what each path loses: 0 where 8-bit channels are kept, 8 for the step of a
// 5-bit channel, 17 for a 4-bit one (255 / 15), and 16 for JPEG's lossy coding. The A4R4G4B4 case
// passes a format itself as the choice.
INSTANTIATE_TEST_SUITE_P(
    FileTypes, PictureOnDeviceTest,
    ::testing::Values(DevicePictureCase{"BMP", MakeBmp, TEXCHOICE_LARGEST_ALPHA, TEXFMT_A8R8G8B8, 0},
                      DevicePictureCase{"BMP as R5G6B5", MakeBmp, TEXCHOICE_SMALLEST_OPAQUE, TEXFMT_R5G6B5, 8},
                      DevicePictureCase{"JPEG", MakeJpeg, TEXCHOICE_LARGEST_OPAQUE, TEXFMT_X8R8G8B8, 16},
                      DevicePictureCase{"DDS", MakeDdsPlain, TEXCHOICE_LARGEST_ALPHA, TEXFMT_A8R8G8B8, 0},
                      DevicePictureCase{"DDS as A4R4G4B4", MakeDdsPlain, TEXFMT_A4R4G4B4, TEXFMT_A4R4G4B4, 17},
                      DevicePictureCase{"DXT3", MakeDxt3, TEXCHOICE_LARGEST_ALPHA, TEXFMT_A8R8G8B8, 8},
                      DevicePictureCase{"DXT3 as A1R5G5B5", MakeDxt3, TEXCHOICE_SMALLEST_ALPHA, TEXFMT_A1R5G5B5,
                                        8}));

TEST_F(TexturesOnDeviceTest, FillsTheDevicesMipChainFromThePicturesLevels)
{
    // Each level has a colour of its own. Shrinking the red top level could not produce them, so a
    // match proves that the picture's stored levels were copied.
    const std::vector<std::uint32_t> levels = {0xFF00FF00, 0xFF0000FF, 0xFFFFFF00};
    const Bytes file = MakeDds(32, 32, [](int, int) { return kRed; }, levels);
    TextureRecord* record = manager.LoadFromMemory("mipped", file.data(), std::uint32_t(file.size()),
                                                   TEXCHOICE_LARGEST_ALPHA, TEXMEM_MANAGED, TEXFLAG_MIPMAP);
    ASSERT_NE(record, nullptr);

    const std::uint32_t expected[4] = {kRed, levels[0], levels[1], levels[2]};
    IDirectDrawSurface4* level = record->surface;
    // The loop releases each level it leaves, so the first one needs a reference of its own;
    // otherwise the walk would give away the manager's.
    level->AddRef();
    for (int i = 0; i < 4; ++i) {
        ASSERT_NE(level, nullptr) << "level " << i;
        DDSURFACEDESC2 desc{};
        desc.dwSize = sizeof desc;
        ASSERT_EQ(level->Lock(nullptr, &desc, DDLOCK_WAIT | DDLOCK_READONLY, nullptr), DD_OK);
        // The widths expected are 32, 16, 8 and 4.
        EXPECT_EQ(desc.dwWidth, 32u >> i);
        const auto* row = static_cast<const std::uint32_t*>(desc.lpSurface);
        // Reads the last pixel of the first row, which needs the level's width but not its pitch.
        EXPECT_EQ(row[desc.dwWidth - 1], expected[i]) << "level " << i;
        level->Unlock(nullptr);

        DDSCAPS2 caps{};
        caps.dwCaps = DDSCAPS_MIPMAP;
        IDirectDrawSurface4* next = nullptr;
        // Yields the next smaller level with a reference added, which this loop must release in
        // its turn.
        const HRESULT result = level->GetAttachedSurface(&caps, &next);
        level->Release();
        // After the fourth level the chain should end, so there the call may fail and its result
        // is not asserted.
        level = i < 3 ? next : nullptr;
        if (i < 3) {
            ASSERT_EQ(result, DD_OK);
        } else if (next != nullptr) {
            next->Release();
            ADD_FAILURE() << "the chain has more than 4 levels";
        }
    }
}

// The device makes the levels the manager asks for; at 2 x 2 and below the manager asks for
// none, and the device makes the top level alone.
TEST_F(TexturesOnDeviceTest, AMipChainHasTheLevelsMipLevelCountGivesAndAtLeastOne)
{
    // For sides 2 and 1 MipLevelCount gives less than one level, and the max below turns that into
    // the single top level.
    for (int side : {256, 64, 4, 2, 1}) {
        TextureRecord* record =
            manager.CreateTexture("chain", side, side, TEXCHOICE_LARGEST_ALPHA, TEXMEM_MANAGED, TEXFLAG_MIPMAP);
        ASSERT_NE(record, nullptr) << side;
        DWORD levels = 0;
        IDirectDrawSurface4* level = record->surface;
        level->AddRef();
        while (level != nullptr) {
            ++levels;
            DDSCAPS2 caps{};
            caps.dwCaps = DDSCAPS_MIPMAP;
            IDirectDrawSurface4* next = nullptr;
            // The result can be ignored: next starts as null, so a call that finds no further
            // level ends the loop.
            level->GetAttachedSurface(&caps, &next);
            level->Release();
            level = next;
        }
        EXPECT_EQ(levels, std::max<DWORD>(1, MipLevelCount(side, side))) << side;
        // Frees the name "chain" for the next size.
        manager.ReleaseAll();
    }
}

TEST_F(TexturesOnDeviceTest, GivesARenderTargetItsOwnZSurface)
{
    ASSERT_NE(manager.CreateTexture("target", 32, 32, TEXCHOICE_LARGEST_ALPHA, TEXMEM_MANAGED, TEXFLAG_RENDERTARGET),
              nullptr);
    ASSERT_EQ(manager.AttachZBuffer("target", zBuffer), DD_OK);
    DDSCAPS2 caps{};
    caps.dwCaps = DDSCAPS_ZBUFFER;
    IDirectDrawSurface4* attached = nullptr;
    ASSERT_EQ(manager.GetSurface("target")->GetAttachedSurface(&caps, &attached), DD_OK);
    // Compares with the zSurface in the target's record, not with the zBuffer passed in, since the
    // manager gives the target a surface of its own. GetAttachedSurface added a reference, hence
    // the Release.
    EXPECT_EQ(attached, manager.Find("target")->zSurface);
    attached->Release();
}

TEST_F(TexturesOnDeviceTest, RendersALineOfTextFromTheBuiltInAtlas)
{
    ASSERT_NE(manager.LoadFromMemory("font", kFontImage, kFontImageSize, TEXCHOICE_LARGEST_ALPHA, TEXMEM_MANAGED, 0),
              nullptr);
    // The font is destroyed when the test body ends, which is before TearDown releases the texture
    // it draws with.
    auto font = std::make_unique<CFont_monospaced>(device, manager.GetTexture("font"), 16, 8, 2.0f);

    // Model units are pixels: x 0..64 to the right, y 0..64 downwards.
    D3DMATRIX identity{};
    identity._11 = identity._22 = identity._33 = identity._44 = 1;
    D3DMATRIX projection = identity;
    // Maps pixels to clip space: x 0 becomes -1, x 64 becomes 1 and x 4 becomes 4 * 2 / 64 - 1 =
    // -0.875. The y scale is negative because clip space points up, so y 0 becomes 1 and y 64
    // becomes -1.
    projection._11 = 2.0f / kWidth;
    projection._22 = -2.0f / kHeight;
    projection._41 = -1;
    projection._42 = 1;
    ASSERT_EQ(device->SetTransform(D3DTRANSFORMSTATE_WORLD, &identity), D3D_OK);
    ASSERT_EQ(device->SetTransform(D3DTRANSFORMSTATE_VIEW, &identity), D3D_OK);
    ASSERT_EQ(device->SetTransform(D3DTRANSFORMSTATE_PROJECTION, &projection), D3D_OK);

    Clear(0xFF000000);
    // The line checked below is 16 pixels wide, two cells of 8, so the leading \3 takes up no
    // cell.
    font->AddText(4, 20, 60, 60, 16, 0, "\3%s", "#_");
    ASSERT_EQ(device->BeginScene(), D3D_OK);
    font->Render();
    ASSERT_EQ(device->EndScene(), D3D_OK);
    device->SetTexture(0, nullptr);

    // The two glyphs fill x 4 to 20 and y 20 to 36 in red; nothing else is drawn. The underscore
    // lies in the bottom rows of its cell (the filter may blend in a trace of the cell above).
    const std::vector<Pixel> pixels = ReadAll();
    // Must stop the test on a mismatch, because the loops below index the vector without a check
    // and ReadAll returns an empty one when the lock fails.
    ASSERT_EQ(pixels.size(), std::size_t(kWidth * kHeight));
    int brightest = 0;
    int underscoreTop = 0;
    int underscoreBottom = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const Pixel& p = pixels[std::size_t(y * kWidth + x)];
            const bool inLine = x >= 4 && x < 20 && y >= 20 && y < 36;
            if (!inLine) {
                ASSERT_LE(p.r + p.g + p.b, 6) << "ink outside the line at " << x << ", " << y;
                continue;
            }
            ASSERT_LE(p.g + p.b, 6) << "not red at " << x << ", " << y;
            brightest = std::max(brightest, p.r);
            // The second cell, x 12 to 19, holds the underscore; its red is summed separately for
            // the upper and lower eight rows.
            if (x >= 12) {
                (y < 28 ? underscoreTop : underscoreBottom) += p.r;
            }
        }
    }
    // Without these lower limits a blank target would pass, since black satisfies the checks in
    // the loop.
    EXPECT_GT(brightest, 150);
    EXPECT_GT(underscoreBottom, 3 * 255);
    // The upper half may hold less than a twentieth of the lower half's red: with 1000 below, 49
    // above passes and 50 fails.
    EXPECT_LT(underscoreTop * 20, underscoreBottom);
}

}  // namespace
