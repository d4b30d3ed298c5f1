// Every picture of the texture lists decodes through the saver's texture manager on the real
// device, in the format its load asks for, at the size it was painted, with a mip chain where the
// load asks for one, and holds a picture (not one flat colour or alpha).
#include "ArchiveReader.h"
#include "SceneTextures.h"

#include <framework/CTexManager6.h>
#include <framework/MipLevels.h>
#include <testing/DDrawFixture.h>

#include <IL/il.h>

#include <set>

namespace {

class PictureDecode : public DDrawFixture {
protected:
    void SetUp() override
    {
        // The base fixture goes first, since the manager is initialised with the DirectDraw object
        // and device that it provides.
        DDrawFixture::SetUp();
        ilInit();
        ilOriginFunc(IL_ORIGIN_UPPER_LEFT);
        ilEnable(IL_ORIGIN_SET);
        manager.Init(directDraw4, device);
        DDSURFACEDESC2 desc{};
        desc.dwSize = sizeof desc;
        // The back buffer's own pixel format stands for the screen format, so the expected choice
        // follows the display mode the fixture runs in. A fatal failure here keeps the test body
        // from running.
        ASSERT_EQ(backBuffer->GetSurfaceDesc(&desc), DD_OK);
        screenFormat = CTexManager6::ClassifyPixelFormat(&desc.ddpfPixelFormat);
    }
    void TearDown() override
    {
        // The manager's textures are released while the device still exists; the base tear-down
        // comes after.
        manager.ReleaseAll();
        DDrawFixture::TearDown();
    }

    // Maps a load's format to the choice given to the manager. Only kScreen depends on the device,
    // so SetUp must have run first.
    TexFormatChoice ChoiceOf(LoadFormat format) const
    {
        if (format == LoadFormat::kScreen)
            return screenFormat;
        return format == LoadFormat::kAlpha ? TEXCHOICE_LARGEST_ALPHA : TEXCHOICE_LARGEST_OPAQUE;
    }

    // How many distinct colours and alphas the top level holds, in 32-bit formats.
    void Spread(IDirectDrawSurface4* surface, std::set<std::uint32_t>& colours, std::set<int>& alphas)
    {
        // Samples every seventh pixel in both directions, so a 256 by 256 level gives 37 by 37
        // samples: enough to tell a picture from a flat fill without reading it all.
        DDSURFACEDESC2 desc{};
        desc.dwSize = sizeof desc;
        ASSERT_EQ(surface->Lock(nullptr, &desc, DDLOCK_WAIT | DDLOCK_READONLY, nullptr), DD_OK);
        const bool wide = desc.ddpfPixelFormat.dwRGBBitCount == 32;
        for (DWORD y = 0; y < desc.dwHeight && wide; y += 7) {
            // Rows are stepped by lPitch in bytes, as a surface row may be longer than its visible
            // pixels.
            const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const BYTE*>(desc.lpSurface) + y * desc.lPitch);
            for (DWORD x = 0; x < desc.dwWidth; x += 7) {
                colours.insert(row[x] & 0xFFFFFF);
                alphas.insert(int(row[x] >> 24));
            }
        }
        surface->Unlock(nullptr);
    }

    InstalledArchive archive;
    CTexManager6 manager;
    // Stays unknown until SetUp classifies the back buffer, which the first assertion of the
    // format test relies on.
    TexFormatChoice screenFormat = TEXFMT_UNKNOWN;
};

TEST_F(PictureDecode, EveryTextureLoadsInTheFormatItAsksFor)
{
    ASSERT_NE(screenFormat, TEXFMT_UNKNOWN);
    // The common textures come up in all three scenes but are loaded once, in the format of their
    // first appearance; scene pictures differ by folder, so they are not taken for repeats.
    std::set<std::string> seen;
    for (int scene = 1; scene <= 3; ++scene)
        for (const TextureLoad& load : SceneTextures(scene)) {
            if (!seen.insert(load.path).second)
                continue;
            SCOPED_TRACE(load.path);
            std::vector<std::uint8_t> bytes;
            ASSERT_TRUE(archive.Read(load.path, bytes));
            const TexFormatChoice choice = ChoiceOf(load.format);
            TextureRecord* record = manager.LoadFromMemory(load.path.c_str(), bytes.data(), std::uint32_t(bytes.size()),
                                                           choice, TEXMEM_MANAGED, load.mip ? TEXFLAG_MIPMAP : 0);
            ASSERT_NE(record, nullptr);
            // The expected format is worked out by the manager's own ChooseFormat, so the test
            // holds on devices that offer different formats.
            EXPECT_EQ(record->format, manager.formats[manager.ChooseFormat(choice)].format);
            // Powers of two, as the device's textures want them.
            EXPECT_EQ(record->width & (record->width - 1), 0) << record->width;
            EXPECT_EQ(record->height & (record->height - 1), 0) << record->height;
            DDSURFACEDESC2 desc{};
            desc.dwSize = sizeof desc;
            ASSERT_EQ(record->surface->GetSurfaceDesc(&desc), DD_OK);
            if (load.mip) {
                EXPECT_EQ(desc.dwMipMapCount, MipLevelCount(record->width, record->height));
            }
            std::set<std::uint32_t> colours;
            std::set<int> alphas;
            Spread(record->surface, colours, alphas);
            // A flat picture gives one colour and one alpha, a sum of 2, and fails; an opaque one
            // with a single alpha needs at least three colours. The empty texture is exempt here
            // and below.
            if (load.path != "empty.dds") {
                EXPECT_GT(colours.size() + alphas.size(), 3u) << "a flat picture";
            }
            if (load.format == LoadFormat::kAlpha && load.path != "empty.dds") {
                // A hard cut-out mask holds just two alphas, such as 0 and 255, so a third value
                // is needed to show soft edges.
                EXPECT_GT(alphas.size(), 2u) << "no soft alpha";
            }
        }
}

// The splash pictures are outside the scene lists, so they are loaded here with the screen format
// and the plain flag; a non-null record is all that is asked.
TEST_F(PictureDecode, TheSplashPicturesDecode)
{
    for (const char* path : {"splash.jpg", "splash_small.jpg"}) {
        std::vector<std::uint8_t> bytes;
        ASSERT_TRUE(archive.Read(path, bytes)) << path;
        EXPECT_NE(manager.LoadFromMemory(path, bytes.data(), std::uint32_t(bytes.size()), screenFormat, TEXMEM_MANAGED,
                                         TEXFLAG_PLAIN),
                  nullptr)
            << path;
    }
}

} // namespace
