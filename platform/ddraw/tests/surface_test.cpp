// Surfaces, the DirectDraw object and the device's fixed facts: defaults, enumeration orders,
// display modes, attachments, blits and lost surfaces.
#include <testing/DDrawFixture.h>

#include <vector>

namespace {

TEST_F(DDrawFixture, RenderStatesStartAtTheirDefaults)
{
    EXPECT_EQ(RenderState(D3DRENDERSTATE_ZENABLE), DWORD(D3DZB_TRUE)) << "a Z surface is attached";
    EXPECT_EQ(RenderState(D3DRENDERSTATE_ZWRITEENABLE), DWORD(TRUE));
    EXPECT_EQ(RenderState(D3DRENDERSTATE_ZFUNC), DWORD(D3DCMP_LESSEQUAL));
    EXPECT_EQ(RenderState(D3DRENDERSTATE_ALPHABLENDENABLE), DWORD(FALSE));
    // ONE and ZERO give source * 1 + destination * 0: the source replaces what was there, even if
    // blending is switched on without setting factors.
    EXPECT_EQ(RenderState(D3DRENDERSTATE_SRCBLEND), DWORD(D3DBLEND_ONE));
    EXPECT_EQ(RenderState(D3DRENDERSTATE_DESTBLEND), DWORD(D3DBLEND_ZERO));
    EXPECT_EQ(RenderState(D3DRENDERSTATE_ALPHATESTENABLE), DWORD(FALSE));
    EXPECT_EQ(RenderState(D3DRENDERSTATE_ALPHAFUNC), DWORD(D3DCMP_ALWAYS));
    EXPECT_EQ(RenderState(D3DRENDERSTATE_ALPHAREF), 0u);
    EXPECT_EQ(RenderState(D3DRENDERSTATE_CULLMODE), DWORD(D3DCULL_CCW));
    EXPECT_EQ(RenderState(D3DRENDERSTATE_TEXTUREFACTOR), 0xFFFFFFFFu);
    EXPECT_EQ(RenderState(D3DRENDERSTATE_SPECULARENABLE), DWORD(FALSE));
    EXPECT_EQ(RenderState(D3DRENDERSTATE_SHADEMODE), DWORD(D3DSHADE_GOURAUD));
    EXPECT_EQ(RenderState(D3DRENDERSTATE_FILLMODE), DWORD(D3DFILL_SOLID));
    DWORD value;
    // 0 is not a render state, so the query is refused.
    EXPECT_EQ(device->GetRenderState(D3DRENDERSTATETYPE(0), &value), DDERR_INVALIDPARAMS);
}

TEST_F(DDrawFixture, TextureStageStatesStartAtTheirDefaults)
{
    for (DWORD stage = 0; stage < 4; ++stage) {
        // Stage 0 multiplies the texture by the current colour, which at the first stage is the
        // diffuse colour. A disabled colour operation ends the chain, so stages 1 to 3 add nothing
        // until a program turns them on.
        EXPECT_EQ(StageState(stage, D3DTSS_COLOROP), DWORD(stage == 0 ? D3DTOP_MODULATE : D3DTOP_DISABLE));
        EXPECT_EQ(StageState(stage, D3DTSS_ALPHAOP), DWORD(stage == 0 ? D3DTOP_SELECTARG1 : D3DTOP_DISABLE));
        EXPECT_EQ(StageState(stage, D3DTSS_COLORARG1), D3DTA_TEXTURE);
        EXPECT_EQ(StageState(stage, D3DTSS_COLORARG2), D3DTA_CURRENT);
        EXPECT_EQ(StageState(stage, D3DTSS_ALPHAARG1), D3DTA_TEXTURE);
        EXPECT_EQ(StageState(stage, D3DTSS_ALPHAARG2), D3DTA_CURRENT);
        // Each stage starts on the coordinate set of its own number: stage 2 reads set 2.
        EXPECT_EQ(StageState(stage, D3DTSS_TEXCOORDINDEX), stage);
        EXPECT_EQ(StageState(stage, D3DTSS_ADDRESS), DWORD(D3DTADDRESS_WRAP));
        EXPECT_EQ(StageState(stage, D3DTSS_MAGFILTER), DWORD(D3DTFG_POINT));
        EXPECT_EQ(StageState(stage, D3DTSS_MINFILTER), DWORD(D3DTFN_POINT));
        EXPECT_EQ(StageState(stage, D3DTSS_MIPFILTER), DWORD(D3DTFP_NONE));
    }
    // D3DTSS_ADDRESS is a shorthand that sets both directions; the two checks below read them back
    // separately.
    ASSERT_EQ(device->SetTextureStageState(1, D3DTSS_ADDRESS, D3DTADDRESS_CLAMP), D3D_OK);
    EXPECT_EQ(StageState(1, D3DTSS_ADDRESSU), DWORD(D3DTADDRESS_CLAMP));
    EXPECT_EQ(StageState(1, D3DTSS_ADDRESSV), DWORD(D3DTADDRESS_CLAMP));
    DWORD value;
    // Stages run from 0 to 7, so 8 is the first number out of range.
    EXPECT_EQ(device->GetTextureStageState(8, D3DTSS_COLOROP, &value), DDERR_INVALIDPARAMS);
}

// Enumeration callback shared by the texture and Z format tests; context must point to a vector of
// DDPIXELFORMAT. The record is copied, so the vector does not depend on the enumerator's pointer
// after the call. Returning DDENUMRET_OK asks for the next format; DDENUMRET_CANCEL would stop at
// the first.
HRESULT CollectFormat(LPDDPIXELFORMAT format, LPVOID context)
{
    static_cast<std::vector<DDPIXELFORMAT>*>(context)->push_back(*format);
    return DDENUMRET_OK;
}

TEST_F(DDrawFixture, TextureFormatsComeInTheirDocumentedOrder)
{
    std::vector<DDPIXELFORMAT> formats;
    ASSERT_EQ(device->EnumTextureFormats(CollectFormat, &formats), D3D_OK);
    ASSERT_EQ(formats.size(), 8u);
    // Bit count, red mask and alpha mask are enough to tell the five apart: the 16-bit ones differ
    // in the red mask, the two 32-bit ones only in alpha. The order counts, since a program may
    // take the first format that suits it.
    const struct {
        DWORD bits, r, a;
    } rgb[5] = {{16, 0xF800, 0}, {16, 0x7C00, 0x8000}, {16, 0x0F00, 0xF000}, {32, 0xFF0000, 0}, {32, 0xFF0000, 0xFF000000}};
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(formats[i].dwFlags & DDPF_RGB) << i;
        EXPECT_EQ(formats[i].dwRGBBitCount, rgb[i].bits) << i;
        EXPECT_EQ(formats[i].dwRBitMask, rgb[i].r) << i;
        EXPECT_EQ(formats[i].dwRGBAlphaBitMask, rgb[i].a) << i;
        EXPECT_EQ(bool(formats[i].dwFlags & DDPF_ALPHAPIXELS), rgb[i].a != 0) << i;
    }
    const DWORD codes[3] = {FOURCC_DXT1, FOURCC_DXT3, FOURCC_DXT5};
    for (int i = 0; i < 3; ++i) {
        // The compressed formats follow the five RGB ones, at indices 5 to 7. Their flags must be
        // exactly DDPF_FOURCC, with no RGB or alpha bit beside it.
        EXPECT_EQ(formats[5 + i].dwFlags, DDPF_FOURCC);
        EXPECT_EQ(formats[5 + i].dwFourCC, codes[i]);
    }
}

TEST_F(DDrawFixture, ZFormatsComeInTheirDocumentedOrder)
{
    std::vector<DDPIXELFORMAT> formats;
    ASSERT_EQ(direct3D->EnumZBufferFormats(IID_IDirect3DHALDevice, CollectFormat, &formats), D3D_OK);
    ASSERT_EQ(formats.size(), 3u);
    EXPECT_EQ(formats[0].dwFlags, DDPF_ZBUFFER);
    EXPECT_EQ(formats[0].dwZBufferBitDepth, 16u);
    EXPECT_EQ(formats[1].dwFlags, DDPF_ZBUFFER);
    EXPECT_EQ(formats[1].dwZBufferBitDepth, 24u);
    // The stencil format comes last and is told from the plain 24-bit one by its extra flag.
    EXPECT_EQ(formats[2].dwFlags, DDPF_ZBUFFER | DDPF_STENCILBUFFER);
    EXPECT_EQ(formats[2].dwStencilBitDepth, 8u);
}

TEST_F(DDrawFixture, CapsReportTheBlendStages)
{
    D3DDEVICEDESC hardware{}, emulation{};
    // GetCaps checks dwSize, so both records must carry it before the call; the zero size below is
    // refused for that reason.
    hardware.dwSize = emulation.dwSize = sizeof(D3DDEVICEDESC);
    ASSERT_EQ(device->GetCaps(&hardware, &emulation), D3D_OK);
    // These are lower bounds, so a device that offers more passes as well.
    EXPECT_GE(hardware.wMaxSimultaneousTextures, 3);
    EXPECT_GE(hardware.wMaxTextureBlendStages, 4);
    hardware.dwSize = 0;
    EXPECT_EQ(device->GetCaps(&hardware, &emulation), DDERR_INVALIDPARAMS);
}

TEST_F(DDrawFixture, DisplayModesOfTheListAreAcceptedOthersNot)
{
    for (DWORD bits : {16u, 32u}) {
        EXPECT_EQ(directDraw4->SetDisplayMode(640, 480, bits, 0, 0), DD_OK);
        EXPECT_EQ(directDraw4->SetDisplayMode(800, 600, bits, 0, 0), DD_OK);
        EXPECT_EQ(directDraw4->SetDisplayMode(1280, 1024, bits, 0, 0), DD_OK);
        EXPECT_EQ(directDraw4->SetDisplayMode(1024, 768, bits, 0, 0), DD_OK);
    }
    // One call has a good depth with a size that is not in the list, the next a listed size with a
    // bad depth, so each part is shown to be checked.
    EXPECT_EQ(directDraw4->SetDisplayMode(1000, 700, 32, 0, 0), DDERR_INVALIDMODE);
    EXPECT_EQ(directDraw4->SetDisplayMode(800, 600, 24, 0, 0), DDERR_INVALIDMODE);
    DDSURFACEDESC2 mode{};
    mode.dwSize = sizeof mode;
    ASSERT_EQ(directDraw4->SetDisplayMode(800, 600, 16, 0, 0), DD_OK);
    ASSERT_EQ(directDraw4->GetDisplayMode(&mode), DD_OK);
    EXPECT_EQ(mode.dwWidth, 800u);
    EXPECT_EQ(mode.dwHeight, 600u);
    EXPECT_EQ(mode.ddpfPixelFormat.dwRGBBitCount, 16u);
    // Red mask 0xF800 means 5-6-5; a 5-5-5 mode, also 16 bits deep, would have 0x7C00.
    EXPECT_EQ(mode.ddpfPixelFormat.dwRBitMask, 0xF800u);
    // A surface that names no format gets the display's.
    IDirectDrawSurface4* plain = MakeSurface(4, 4, nullptr, DDSCAPS_OFFSCREENPLAIN);
    DDPIXELFORMAT pf{};
    pf.dwSize = sizeof pf;
    ASSERT_EQ(plain->GetPixelFormat(&pf), DD_OK);
    EXPECT_EQ(pf.dwRBitMask, 0xF800u);
    // Back in normal mode the desktop's mode (32 bits) holds again.
    ASSERT_EQ(directDraw4->SetCooperativeLevel(nullptr, DDSCL_NORMAL), DD_OK);
    // The record still has its dwSize from above, and the earlier 16-bit answer is overwritten by
    // the desktop's.
    ASSERT_EQ(directDraw4->GetDisplayMode(&mode), DD_OK);
    EXPECT_EQ(mode.ddpfPixelFormat.dwRGBBitCount, 32u);
}

TEST_F(DDrawFixture, WindowedPrimaryIsX8R8G8B8AndFlippingNeedsExclusiveMode)
{
    DDSURFACEDESC2 desc{};
    desc.dwSize = sizeof desc;
    desc.dwFlags = DDSD_CAPS | DDSD_BACKBUFFERCOUNT;
    desc.dwBackBufferCount = 1;
    desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX | DDSCAPS_3DDEVICE;
    IDirectDrawSurface4* primary = nullptr;
    // A primary with back buffers is refused because the fixture's object is not in exclusive mode
    // at this point.
    EXPECT_EQ(directDraw4->CreateSurface(&desc, &primary, nullptr), DDERR_NOEXCLUSIVEMODE);
    // Without DDSD_BACKBUFFERCOUNT the count of 1 left in the record no longer applies, so the
    // same record now asks for a lone primary.
    desc.dwFlags = DDSD_CAPS;
    desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;
    ASSERT_EQ(directDraw4->CreateSurface(&desc, &primary, nullptr), DD_OK);
    owned.push_back(primary);
    DDSURFACEDESC2 got{};
    got.dwSize = sizeof got;
    ASSERT_EQ(primary->GetSurfaceDesc(&got), DD_OK);
    EXPECT_EQ(got.ddpfPixelFormat.dwRGBBitCount, 32u);
    EXPECT_EQ(got.ddpfPixelFormat.dwRBitMask, 0xFF0000u);
    // A zero alpha mask is what sets X8R8G8B8 apart from A8R8G8B8, as the bit count and the red
    // mask are the same.
    EXPECT_EQ(got.ddpfPixelFormat.dwRGBAlphaBitMask, 0u);
    // No window to show it in: presenting succeeds with nothing visible.
    EXPECT_EQ(primary->Blt(nullptr, backBuffer, nullptr, DDBLT_WAIT, nullptr), DD_OK);
    // Full-screen mode needs a window to cover, so a null one is refused, although normal mode
    // accepts it.
    EXPECT_EQ(directDraw4->SetCooperativeLevel(nullptr, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN), DDERR_INVALIDPARAMS);
}

TEST_F(DDrawFixture, StretchedBltScalesPixelByPixel)
{
    const DDPIXELFORMAT pf = kA8R8G8B8;
    IDirectDrawSurface4* source = MakeSurface(2, 2, &pf, DDSCAPS_OFFSCREENPLAIN);
    IDirectDrawSurface4* dest = MakeSurface(4, 4, &pf, DDSCAPS_OFFSCREENPLAIN);
    DDSURFACEDESC2 desc{};
    desc.dwSize = sizeof desc;
    ASSERT_EQ(source->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr), DD_OK);
    const D3DCOLOR colours[4] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0x80FFFFFF};
    // i / 2 is the row and i % 2 the column: colour 2, blue, goes to row 1, column 0. Rows are
    // found through lPitch, as they may be padded.
    for (int i = 0; i < 4; ++i)
        reinterpret_cast<DWORD*>(static_cast<BYTE*>(desc.lpSurface) + (i / 2) * desc.lPitch)[i % 2] = colours[i];
    ASSERT_EQ(source->Unlock(nullptr), DD_OK);

    ASSERT_EQ(dest->Blt(nullptr, source, nullptr, DDBLT_WAIT, nullptr), DD_OK);
    // The expected bytes are in the order blue, green, red, alpha, so 0xFFFF0000 reads as {0, 0,
    // 255, 255}. The tolerance of 0 rules out filtering, which would mix neighbouring colours. At
    // a scale of 2, pixel (1, 1) comes from source (0, 0) and (2, 1) from source (1, 0).
    ExpectNear(Read(dest, 0, 0), {0, 0, 255, 255}, 0, "top left");
    ExpectNear(Read(dest, 1, 1), {0, 0, 255, 255}, 0, "top left, stretched");
    ExpectNear(Read(dest, 2, 1), {0, 255, 0, 255}, 0, "top right");
    ExpectNear(Read(dest, 1, 3), {255, 0, 0, 255}, 0, "bottom left");
    // The source pixel 0x80FFFFFF keeps its alpha of 128: a blit copies alpha and does not blend
    // with it.
    ExpectNear(Read(dest, 3, 3), {255, 255, 255, 128}, 0, "bottom right");

    // Right and bottom edges are exclusive: one is the single green pixel (1, 0), and corner is
    // the 2 x 2 block from (2, 2) to (3, 3). Green must replace the white there, while (1, 3)
    // keeps the blue of the first blit.
    RECT one{1, 0, 2, 1}, corner{2, 2, 4, 4};
    ASSERT_EQ(dest->Blt(&corner, source, &one, DDBLT_WAIT, nullptr), DD_OK);
    ExpectNear(Read(dest, 3, 3), {0, 255, 0, 255}, 0, "rectangles");
    ExpectNear(Read(dest, 1, 3), {255, 0, 0, 255}, 0, "outside the rectangle");
    // A source rectangle of 3 x 3 reaches past the 2 x 2 surface and is refused, not clipped.
    RECT outside{0, 0, 3, 3};
    EXPECT_EQ(dest->Blt(nullptr, source, &outside, DDBLT_WAIT, nullptr), DDERR_INVALIDRECT);
}

TEST_F(DDrawFixture, LockReportsPitchAndRefusesASecondLock)
{
    const DDPIXELFORMAT r5g6b5 = kR5G6B5;
    IDirectDrawSurface4* s = MakeSurface(5, 3, &r5g6b5, DDSCAPS_TEXTURE);
    DDSURFACEDESC2 desc{};
    desc.dwSize = sizeof desc;
    RECT part{2, 1, 4, 3};
    ASSERT_EQ(s->Lock(&part, &desc, DDLOCK_WAIT, nullptr), DD_OK);
    // The pitch is that of the whole surface, not of the locked part: 5 pixels of 2 bytes make 10,
    // and rounding up to a multiple of 4 gives at least 12. The part alone, 2 pixels wide, would
    // need only 4 bytes.
    EXPECT_GE(desc.lPitch, 10);
    EXPECT_EQ(desc.lPitch % 4, 0);
    // The first lock covers only a part, yet it keeps the whole surface busy until Unlock.
    EXPECT_EQ(s->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr), DDERR_SURFACEBUSY);
    ASSERT_EQ(s->Unlock(nullptr), DD_OK);
    EXPECT_EQ(s->Unlock(nullptr), DDERR_NOTLOCKED);
    // Lock checks dwSize as well, and 100 is not the 124 bytes of the record. The surface is
    // unlocked by now, so the size is the only thing wrong.
    desc.dwSize = 100;
    EXPECT_EQ(s->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr), DDERR_INVALIDPARAMS);
}

// A surface holds its pixels in memory only while it is locked: what one lock wrote, the next
// lock reads back, in the surface's own format, whatever the kind of surface.
struct KeptPixelsCase {
    // Becomes the last part of the test's name, so it must be unique and made of letters, digits
    // or underscores.
    const char* name;
    // Bits per pixel and the channel masks; an alpha mask of 0 stands for a format without alpha.
    DWORD bits, r, g, b, a;
    DWORD caps;
};

// DDrawFixture already brings in testing::Test, so only the parameter interface is added here.
class KeptPixels : public DDrawFixture, public testing::WithParamInterface<KeptPixelsCase> {};

TEST_P(KeptPixels, WhatALockWroteTheNextLockReads)
{
    const KeptPixelsCase& c = GetParam();
    const DDPIXELFORMAT format = RgbFormat(c.bits, c.r, c.g, c.b, c.a);
    IDirectDrawSurface4* s = MakeSurface(5, 3, &format, c.caps);
    // Bytes per pixel, 2 or 4 in the cases below. Rows are compared byte by byte, which works for
    // each format without unpacking its channels.
    const int bytes = int(c.bits / 8);
    DDSURFACEDESC2 desc{};
    desc.dwSize = sizeof desc;
    ASSERT_EQ(s->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr), DD_OK);
    // x stops after the bytes of five pixels, so padding up to lPitch is neither checked nor
    // written.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5 * bytes; ++x)
            EXPECT_EQ(static_cast<BYTE*>(desc.lpSurface)[y * desc.lPitch + x], 0) << "a new surface is black";
    std::vector<BYTE> written;
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5 * bytes; ++x) {
            // Every byte of every channel, and a full alpha where the format has one.
            BYTE value = BYTE(37 * y + 11 * x + 5);
            // In this format the alpha is the top byte of a little-endian DWORD, so it is every
            // fourth byte, at x = 3, 7, 11 and so on. The other bytes follow the pattern, which
            // wraps at 256: y = 2, x = 18 gives 74 + 198 + 5 = 277, stored as 21.
            if (c.a == 0xFF000000 && x % 4 == 3)
                value = 0xFF;
            static_cast<BYTE*>(desc.lpSurface)[y * desc.lPitch + x] = value;
            written.push_back(value);
        }
    ASSERT_EQ(s->Unlock(nullptr), DD_OK);
    // Two reads in a row: the second shows that unlocking after a read-only lock has not lost or
    // changed the pixels.
    for (DWORD flags : {DWORD(DDLOCK_WAIT | DDLOCK_READONLY), DWORD(DDLOCK_WAIT)}) {
        ASSERT_EQ(s->Lock(nullptr, &desc, flags, nullptr), DD_OK);
        std::vector<BYTE> read;
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 5 * bytes; ++x)
                read.push_back(static_cast<BYTE*>(desc.lpSurface)[y * desc.lPitch + x]);
        EXPECT_EQ(read, written) << "lock flags " << flags;
        ASSERT_EQ(s->Unlock(nullptr), DD_OK);
    }
}

// Covers both pixel sizes, formats with and without alpha, and a texture that is also a render
// target. The lambda names each test after its case, so a failure shows which kind of surface is
// at fault.
INSTANTIATE_TEST_SUITE_P(
    Surfaces, KeptPixels,
    testing::Values(KeptPixelsCase{"Argb8888Texture", 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000, DDSCAPS_TEXTURE},
                    KeptPixelsCase{"R5G6B5Texture", 16, 0xF800, 0x07E0, 0x001F, 0, DDSCAPS_TEXTURE},
                    KeptPixelsCase{"Argb4444Texture", 16, 0x0F00, 0x00F0, 0x000F, 0xF000, DDSCAPS_TEXTURE},
                    KeptPixelsCase{"Argb8888RenderTarget", 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000,
                                   DDSCAPS_TEXTURE | DDSCAPS_3DDEVICE}),
    [](const testing::TestParamInfo<KeptPixelsCase>& info) { return std::string(info.param.name); });

TEST_F(DDrawFixture, SurfaceCreationChecksItsDescription)
{
    DDSURFACEDESC2 desc{};
    desc.dwSize = sizeof desc;
    desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
    desc.dwWidth = desc.dwHeight = 8;
    desc.ddsCaps.dwCaps = DDSCAPS_TEXTURE;
    // A 24-bit colour format is not among those the device lists, so a texture cannot have it.
    // Each step of this test spoils one field and puts it right before the next, so a refusal has
    // a single cause.
    desc.ddpfPixelFormat = kR8G8B8;
    IDirectDrawSurface4* s = nullptr;
    EXPECT_EQ(directDraw4->CreateSurface(&desc, &s, nullptr), DDERR_INVALIDPIXELFORMAT);
    desc.ddpfPixelFormat = kA8R8G8B8;
    desc.dwSize = 108;
    EXPECT_EQ(directDraw4->CreateSurface(&desc, &s, nullptr), DDERR_INVALIDPARAMS);
    desc.dwSize = sizeof desc;
    desc.dwFlags |= DDSD_MIPMAPCOUNT;
    desc.ddsCaps.dwCaps |= DDSCAPS_MIPMAP | DDSCAPS_COMPLEX;
    // 8 x 8 halves to 4, 2 and 1, which makes 4 levels, so 5 is one too many.
    desc.dwMipMapCount = 5;
    EXPECT_EQ(directDraw4->CreateSurface(&desc, &s, nullptr), DDERR_INVALIDPARAMS) << "8x8 has 4 levels";
    desc.dwMipMapCount = 0;
    ASSERT_EQ(directDraw4->CreateSurface(&desc, &s, nullptr), DD_OK) << "no levels asked for: one level";
    owned.push_back(s);
    DDSCAPS2 mip{DDSCAPS_MIPMAP, 0, 0, 0};
    IDirectDrawSurface4* next = nullptr;
    // With a single level there is no smaller one attached, although the caps asked for a mipmap
    // chain.
    EXPECT_EQ(s->GetAttachedSurface(&mip, &next), DDERR_NOTFOUND);
}

TEST_F(DDrawFixture, PlainSurfacesHaveNoTextureInterface)
{
    const DDPIXELFORMAT pf = kA8R8G8B8;
    IDirectDrawSurface4* plain = MakeSurface(4, 4, &pf, DDSCAPS_OFFSCREENPLAIN);
    void* texture = nullptr;
    // Only surfaces made with DDSCAPS_TEXTURE are asked for this interface with success; the
    // refusal must leave the out pointer null.
    EXPECT_EQ(plain->QueryInterface(IID_IDirect3DTexture2, &texture), E_NOINTERFACE);
    EXPECT_EQ(texture, nullptr);
}

TEST_F(DDrawFixture, OneZSurfaceAttachesAndIsFoundAgain)
{
    DDPIXELFORMAT z16{};
    z16.dwSize = sizeof z16;
    z16.dwFlags = DDPF_ZBUFFER;
    z16.dwZBufferBitDepth = 16;
    IDirectDrawSurface4* second = MakeSurface(kWidth, kHeight, &z16, DDSCAPS_ZBUFFER);
    // The fixture has already attached zBuffer, so a second Z surface is refused even though its
    // size fits.
    EXPECT_EQ(backBuffer->AddAttachedSurface(second), DDERR_SURFACEALREADYATTACHED);
    DDSCAPS2 caps{DDSCAPS_ZBUFFER, 0, 0, 0};
    IDirectDrawSurface4* found = nullptr;
    ASSERT_EQ(backBuffer->GetAttachedSurface(&caps, &found), DD_OK);
    EXPECT_EQ(found, zBuffer);
    // GetAttachedSurface hands out a reference of its own; this gives it back and leaves the
    // fixture's reference to zBuffer alone.
    found->Release();
}

// The framework recovers from a failed device call by restoring every surface; the hook lets
// that path run for real.
TEST_F(DDrawFixture, LostSurfacesFailUntilRestored)
{
    // Made before the loss, so that a texture and the render target are both lost at once.
    IDirectDrawSurface4* texture = SolidTexture(4, 4, 0xFFFFFFFF);
    DDrawTestLoseSurfaces(directDraw4);
    EXPECT_EQ(backBuffer->IsLost(), DDERR_SURFACELOST);
    EXPECT_EQ(texture->IsLost(), DDERR_SURFACELOST);
    EXPECT_EQ(device->BeginScene(), DDERR_SURFACELOST);
    // Even a call that only sets state fails while the render target is lost.
    EXPECT_EQ(device->SetRenderState(D3DRENDERSTATE_ZENABLE, 0), DDERR_SURFACELOST);
    DDSURFACEDESC2 desc{};
    desc.dwSize = sizeof desc;
    EXPECT_EQ(texture->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr), DDERR_SURFACELOST);
    D3DRECT all{0, 0, kWidth, kHeight};
    EXPECT_EQ(viewport->Clear2(1, &all, D3DCLEAR_TARGET, 0, 1, 0), DDERR_SURFACELOST);

    // Restore brings back this one surface, so the device keeps failing until the render target is
    // restored as well.
    EXPECT_EQ(texture->Restore(), DD_OK);
    EXPECT_EQ(texture->IsLost(), DD_OK);
    EXPECT_EQ(device->BeginScene(), DDERR_SURFACELOST) << "the render target is still lost";
    ASSERT_EQ(directDraw4->RestoreAllSurfaces(), DD_OK);
    EXPECT_EQ(backBuffer->IsLost(), DD_OK);
    // BeginScene succeeds here for the first time in this test, so this is the one that needs an
    // EndScene.
    ASSERT_EQ(device->BeginScene(), D3D_OK);
    EXPECT_EQ(device->EndScene(), D3D_OK);
}

TEST_F(DDrawFixture, ViewportMustLieInsideTheRenderTarget)
{
    // Starts at x = 10 with the full width, so it ends 10 pixels past the right edge of the
    // target.
    D3DVIEWPORT2 tooWide{sizeof(D3DVIEWPORT2), 10, 0, kWidth, kHeight, -1, 1, 2, 2, 0, 1};
    EXPECT_EQ(viewport->SetViewport2(&tooWide), DDERR_INVALIDPARAMS);
    IDirect3DViewport3* loose = nullptr;
    ASSERT_EQ(direct3D->CreateViewport(&loose, nullptr), D3D_OK);
    // This rectangle would fit; it is refused because the viewport was never added to a device,
    // and so has no target to be measured against.
    D3DVIEWPORT2 fine{sizeof(D3DVIEWPORT2), 0, 0, 8, 8, -1, 1, 2, 2, 0, 1};
    EXPECT_EQ(loose->SetViewport2(&fine), D3DERR_VIEWPORTHASNODEVICE);
    loose->Release();
}

TEST_F(DDrawFixture, MaterialKeepsItsRecord)
{
    IDirect3DMaterial3* material = nullptr;
    ASSERT_EQ(direct3D->CreateMaterial(&material, nullptr), D3D_OK);
    D3DMATERIAL m{};
    m.dwSize = sizeof m;
    m.diffuse = {1, 0.5f, 0.25f, 1};
    ASSERT_EQ(material->SetMaterial(&m), D3D_OK);
    // Zeroed apart from its size, so the 0.5 read below can only have come from the material. 0.5
    // has an exact float form, which allows a plain equality check.
    D3DMATERIAL back{};
    back.dwSize = sizeof back;
    ASSERT_EQ(material->GetMaterial(&back), D3D_OK);
    EXPECT_EQ(back.diffuse.g, 0.5f);
    D3DMATERIALHANDLE handle = 0;
    EXPECT_EQ(material->GetHandle(device, &handle), D3D_OK);
    // 0 is the value for no material, so a real handle must differ from it.
    EXPECT_NE(handle, 0u);
    material->Release();
}

} // namespace

// With the ddraw channel on, a path that is not implemented and a call that fails each say so
// on standard error; with it off, they say nothing.
TEST_F(DDrawFixture, TheDebugChannelNamesUnimplementedAndFailingCalls)
{
    // Makes one unimplemented call and one failing call with the variable set as asked, and
    // returns what they wrote to standard error. The return codes must be the same whether the
    // channel is on or off.
    auto report = [this](const char* setting) {
        if (setting)
            setenv("TALVERA_DEBUG", setting, 1);
        testing::internal::CaptureStderr();
        EXPECT_EQ(backBuffer->BltFast(1, 2, nullptr, nullptr, 0), DDERR_UNSUPPORTED);
        EXPECT_EQ(backBuffer->Lock(nullptr, nullptr, 0, nullptr), DDERR_INVALIDPARAMS);
        // Unset again so that the next report starts clean. The setting changes between calls
        // within one process, so it has to be looked up anew and not kept from the first call.
        unsetenv("TALVERA_DEBUG");
        return testing::internal::GetCapturedStderr();
    };
    EXPECT_EQ(report(nullptr), "");
    // Naming another channel must not switch this one on.
    EXPECT_EQ(report("dsound"), "");
    // One line per call, in order: the arguments, then the result. 0x80004001 is DDERR_UNSUPPORTED
    // and 0x80070057 is DDERR_INVALIDPARAMS; only the first carries the note that the path is not
    // implemented. Null pointers appear as (nil), the form glibc prints, so the text depends on
    // that library.
    EXPECT_EQ(report("ddraw"),
              "ddraw: IDirectDrawSurface4::BltFast(0x1, 0x2, (nil), (nil), 0) -> 0x80004001: not implemented\n"
              "ddraw: IDirectDrawSurface4::Lock((nil), (nil), 0) -> 0x80070057\n");
}
