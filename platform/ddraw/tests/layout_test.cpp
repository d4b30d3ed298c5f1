// The records keep the platform's layout, so code written against the platform's documentation
// reads and writes the members it expects.
#include <platform/d3d.h>

#include <gtest/gtest.h>

#include <cstddef>

// These offsets hold only where pointers take 4 bytes: lpSurface fills 36 to 39, just before
// ddckCKDestOverlay at 40. The end adds up too: the pixel format at 72 takes 32 bytes, the caps at
// 104 take four DWORDs, and dwTextureStage at 120 closes the record at 124.
TEST(DDrawLayout, SurfaceDescriptionMembersSitAtThePlatformOffsets)
{
    EXPECT_EQ(sizeof(DDSURFACEDESC2), 124u);
    EXPECT_EQ(offsetof(DDSURFACEDESC2, lPitch), 16u);
    EXPECT_EQ(offsetof(DDSURFACEDESC2, dwMipMapCount), 24u);
    EXPECT_EQ(offsetof(DDSURFACEDESC2, ddckCKDestOverlay), 40u);
    EXPECT_EQ(offsetof(DDSURFACEDESC2, ddpfPixelFormat), 72u);
    EXPECT_EQ(offsetof(DDSURFACEDESC2, dwTextureStage), 120u);
    EXPECT_EQ(sizeof(DDPIXELFORMAT), 32u);
    EXPECT_EQ(offsetof(DDPIXELFORMAT, dwRGBAlphaBitMask), 28u);
}

TEST(DDrawLayout, DeviceDescriptionEndsWithTheStageCounts)
{
    EXPECT_EQ(sizeof(D3DDEVICEDESC), 252u);
    EXPECT_EQ(offsetof(D3DDEVICEDESC, dpcTriCaps), 100u);
    EXPECT_EQ(offsetof(D3DDEVICEDESC, dwMaxTextureWidth), 180u);
    // These two WORDs at 248 and 250 end exactly at 252, the size of the record.
    EXPECT_EQ(offsetof(D3DDEVICEDESC, wMaxTextureBlendStages), 248u);
    EXPECT_EQ(offsetof(D3DDEVICEDESC, wMaxSimultaneousTextures), 250u);
    EXPECT_EQ(sizeof(D3DVIEWPORT2), 44u);
}

TEST(DDrawLayout, ResultCodesHaveThePlatformValues)
{
    // HRESULT is signed, so each failure code is cast to DWORD before it is compared with an
    // unsigned constant.
    EXPECT_EQ(static_cast<DWORD>(DDERR_EXCEPTION), 0x88760037u);
    EXPECT_EQ(static_cast<DWORD>(DDERR_SURFACELOST), 0x887601C2u);
    EXPECT_EQ(static_cast<DWORD>(DDERR_UNSUPPORTED), 0x80004001u);
    EXPECT_EQ(static_cast<DWORD>(D3DERR_WRONGTEXTUREFORMAT), 0x88760818u);
    EXPECT_EQ(D3DFVF_LVERTEX, 0x1E2u);
}
