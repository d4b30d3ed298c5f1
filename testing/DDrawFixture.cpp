/*
 * Builds a small windowed DirectDraw and Direct3D setup for each test and takes it down
 * afterwards. SetUp creates the objects in order of dependency, from the DirectDraw object through
 * the colour and depth surfaces to the device and viewport. Surfaces and textures made by the
 * helpers go into the owned list, which TearDown releases before the objects SetUp made. Tests
 * clear and draw through the device, then lock a surface to read its pixels.
 */
#include <testing/DDrawFixture.h>

#include <cstring>

// Each channel is checked on its own without stopping, so one failure report shows every channel
// that is off, labelled with what.
void ExpectNear(const Pixel& actual, const Pixel& expected, int tolerance, const char* what)
{
    EXPECT_NEAR(actual.b, expected.b, tolerance) << what << ": blue";
    EXPECT_NEAR(actual.g, expected.g, tolerance) << what << ": green";
    EXPECT_NEAR(actual.r, expected.r, tolerance) << what << ": red";
    EXPECT_NEAR(actual.a, expected.a, tolerance) << what << ": alpha";
}

// A failed ASSERT returns from here at once and GoogleTest skips the test body but still runs
// TearDown, so the members not yet created must stay null.
void DDrawFixture::SetUp()
{
    ASSERT_EQ(DirectDrawCreate(nullptr, &directDraw, nullptr), DD_OK);
    ASSERT_EQ(directDraw->QueryInterface(IID_IDirectDraw4, reinterpret_cast<void**>(&directDraw4)), S_OK);
    ASSERT_EQ(directDraw4->SetCooperativeLevel(nullptr, DDSCL_NORMAL), DD_OK);

    DDSURFACEDESC2 desc{};
    desc.dwSize = sizeof desc;
    // Without DDSD_PIXELFORMAT the surface takes the display's format.
    desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
    desc.dwWidth = kWidth;
    desc.dwHeight = kHeight;
    desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_3DDEVICE | DDSCAPS_VIDEOMEMORY;
    ASSERT_EQ(directDraw4->CreateSurface(&desc, &backBuffer, nullptr), DD_OK);

    ASSERT_EQ(directDraw4->QueryInterface(IID_IDirect3D3, reinterpret_cast<void**>(&direct3D)), S_OK);
    DDSURFACEDESC2 z{};
    z.dwSize = sizeof z;
    z.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
    z.dwWidth = kWidth;
    z.dwHeight = kHeight;
    z.ddsCaps.dwCaps = DDSCAPS_ZBUFFER | DDSCAPS_VIDEOMEMORY;
    z.ddpfPixelFormat.dwSize = sizeof(DDPIXELFORMAT);
    z.ddpfPixelFormat.dwFlags = DDPF_ZBUFFER;
    z.ddpfPixelFormat.dwZBufferBitDepth = 24;
    ASSERT_EQ(directDraw4->CreateSurface(&z, &zBuffer, nullptr), DD_OK);
    // The depth surface has to be attached before CreateDevice, since the device takes its depth
    // buffer from the render target's attachments.
    ASSERT_EQ(backBuffer->AddAttachedSurface(zBuffer), DD_OK);
    ASSERT_EQ(direct3D->CreateDevice(IID_IDirect3DHALDevice, backBuffer, &device, nullptr), D3D_OK);

    D3DVIEWPORT2 vp{};
    vp.dwSize = sizeof vp;
    vp.dwWidth = kWidth;
    vp.dwHeight = kHeight;
    // The clip volume runs from -1 to 1 across and from 1 at the top down to -1, so the point (0,
    // 0) lands at the centre, pixel (32, 32).
    vp.dvClipX = -1;
    vp.dvClipY = 1;
    vp.dvClipWidth = 2;
    vp.dvClipHeight = 2;
    vp.dvMinZ = 0;
    vp.dvMaxZ = 1;
    ASSERT_EQ(direct3D->CreateViewport(&viewport, nullptr), D3D_OK);
    // The viewport must belong to a device before its settings can be applied or it can be made
    // current.
    ASSERT_EQ(device->AddViewport(viewport), D3D_OK);
    ASSERT_EQ(viewport->SetViewport2(&vp), D3D_OK);
    ASSERT_EQ(device->SetCurrentViewport(viewport), D3D_OK);
    ASSERT_TRUE(DDrawTestGlErrorFree());
}

void DDrawFixture::TearDown()
{
    // Checked before anything is released, while the device still exists.
    EXPECT_TRUE(DDrawTestGlErrorFree()) << "OpenGL raised an error";
    for (IUnknown* o : owned)
        o->Release();
    if (viewport)
        viewport->Release();
    if (device)
        device->Release();
    if (zBuffer)
        zBuffer->Release();
    if (backBuffer)
        backBuffer->Release();
    if (direct3D)
        direct3D->Release();
    if (directDraw4)
        directDraw4->Release();
    if (directDraw) {
        // Release returns the references that remain, so a count other than 0 reveals one that was
        // not given back.
        EXPECT_EQ(directDraw->Release(), 0u);
    }
}

// A null format leaves the choice to DirectDraw, and mipLevels 0 leaves the level count
// unspecified. The fixture keeps the returned reference, so a caller must not release it without
// adding one of its own. A failed creation is reported and gives null.
IDirectDrawSurface4* DDrawFixture::MakeSurface(int width, int height, const DDPIXELFORMAT* format, DWORD caps,
                                               DWORD mipLevels)
{
    DDSURFACEDESC2 desc{};
    desc.dwSize = sizeof desc;
    desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | (format ? DDSD_PIXELFORMAT : 0);
    desc.dwWidth = DWORD(width);
    desc.dwHeight = DWORD(height);
    if (format)
        desc.ddpfPixelFormat = *format;
    desc.ddsCaps.dwCaps = caps;
    if (mipLevels) {
        desc.dwFlags |= DDSD_MIPMAPCOUNT;
        desc.dwMipMapCount = mipLevels;
    }
    IDirectDrawSurface4* surface = nullptr;
    // EXPECT is used because ASSERT only works in functions returning void; the same holds for the
    // other helpers that return a value.
    EXPECT_EQ(directDraw4->CreateSurface(&desc, &surface, nullptr), DD_OK);
    if (surface)
        owned.push_back(surface);
    return surface;
}

// QueryInterface adds a reference of its own, so the texture is listed in owned separately from
// its surface.
IDirect3DTexture2* DDrawFixture::TextureOf(IDirectDrawSurface4* surface)
{
    IDirect3DTexture2* texture = nullptr;
    EXPECT_EQ(surface->QueryInterface(IID_IDirect3DTexture2, reinterpret_cast<void**>(&texture)), S_OK);
    if (texture)
        owned.push_back(texture);
    return texture;
}

// Writes whole DWORDs, so the surface must have 32 bits per pixel.
void DDrawFixture::Fill32(IDirectDrawSurface4* surface, D3DCOLOR argb)
{
    DDSURFACEDESC2 desc{};
    desc.dwSize = sizeof desc;
    ASSERT_EQ(surface->Lock(nullptr, &desc, DDLOCK_WAIT | DDLOCK_WRITEONLY, nullptr), DD_OK);
    for (DWORD y = 0; y < desc.dwHeight; ++y) {
        // lPitch counts bytes and may exceed width * 4, so the row is found by byte arithmetic
        // before the cast to DWORD.
        auto* row = reinterpret_cast<DWORD*>(static_cast<BYTE*>(desc.lpSurface) + y * desc.lPitch);
        for (DWORD x = 0; x < desc.dwWidth; ++x)
            row[x] = argb;
    }
    ASSERT_EQ(surface->Unlock(nullptr), DD_OK);
}

IDirectDrawSurface4* DDrawFixture::SolidTexture(int width, int height, D3DCOLOR argb)
{
    const DDPIXELFORMAT pf = kA8R8G8B8;
    IDirectDrawSurface4* s = MakeSurface(width, height, &pf, DDSCAPS_TEXTURE);
    Fill32(s, argb);
    return s;
}

void DDrawFixture::Clear(D3DCOLOR colour, float z)
{
    D3DRECT all{0, 0, kWidth, kHeight};
    // The default depth of 1 is the far end, so a quad at DrawQuad's default 0 passes the usual
    // less-or-equal test.
    ASSERT_EQ(viewport->Clear2(1, &all, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, colour, z, 0), D3D_OK);
}

void DDrawFixture::DrawQuad(float x0, float y0, float x1, float y1, D3DCOLOR diffuse, float z)
{
    // The strip goes bottom left, top left, bottom right, top right. With x0 < x1 and y0 < y1 the
    // triangles wind clockwise on screen, which default culling keeps. Texture coordinate (0, 0)
    // sits at the top left.
    ColorVertex quad[4] = {
        {x0, y1, z, 1, diffuse, 0, 1},
        {x0, y0, z, 1, diffuse, 0, 0},
        {x1, y1, z, 1, diffuse, 1, 1},
        {x1, y0, z, 1, diffuse, 1, 0},
    };
    ASSERT_EQ(device->DrawPrimitive(D3DPT_TRIANGLESTRIP, kColorVertexFormat, quad, 4, D3DDP_WAIT), D3D_OK);
}

Pixel DDrawFixture::Read(IDirectDrawSurface4* surface, int x, int y)
{
    DDSURFACEDESC2 desc{};
    desc.dwSize = sizeof desc;
    EXPECT_EQ(surface->Lock(nullptr, &desc, DDLOCK_WAIT | DDLOCK_READONLY, nullptr), DD_OK);
    // desc starts zeroed, so a failed Lock shows as a null pointer; -1 is no possible byte value
    // and marks the pixel as unread.
    if (!desc.lpSurface)
        return {-1, -1, -1, -1};
    // Assumes four bytes per pixel: with a pitch of 256, pixel (2, 1) starts at byte 256 + 8 =
    // 264.
    const BYTE* p = static_cast<const BYTE*>(desc.lpSurface) + y * desc.lPitch + x * 4;
    Pixel result{p[0], p[1], p[2], p[3]};
    EXPECT_EQ(surface->Unlock(nullptr), DD_OK);
    return result;
}

DWORD DDrawFixture::StageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type)
{
    // Preset so that a failed query returns a recognisable value instead of an indeterminate one.
    DWORD value = 0xDEADBEEF;
    EXPECT_EQ(device->GetTextureStageState(stage, type, &value), D3D_OK);
    return value;
}

DWORD DDrawFixture::RenderState(D3DRENDERSTATETYPE state)
{
    DWORD value = 0xDEADBEEF;
    EXPECT_EQ(device->GetRenderState(state, &value), D3D_OK);
    return value;
}
