// A DirectDraw object, a render target of the display format with its Z surface, a device and
// its viewport, made the way the framework makes them (windowed); and helpers to make textures,
// draw quads and read pixels back through Lock.
#pragma once

#include <platform/d3d.h>
#include <platform/ddraw_test.h>
#include <testing/PixelFormats.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

// Pre-transformed vertex with colour and one texture-coordinate pair (XYZRHW | DIFFUSE | TEX1).
struct ColorVertex {
    float x, y, z, rhw;
    D3DCOLOR diffuse;
    float u, v;
};
constexpr DWORD kColorVertexFormat = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1;

struct Pixel {
    int b, g, r, a;  // bytes in memory order of a 32-bit pixel
};

class DDrawFixture : public testing::Test {
protected:
    static constexpr int kWidth = 64;
    static constexpr int kHeight = 64;

    void SetUp() override;
    void TearDown() override;

    // A surface of the given pixel format; caps as the texture manager gives them.
    IDirectDrawSurface4* MakeSurface(int width, int height, const DDPIXELFORMAT* format, DWORD caps,
                                     DWORD mipLevels = 0);
    IDirect3DTexture2* TextureOf(IDirectDrawSurface4* surface);
    // An A8R8G8B8 texture filled with one colour.
    IDirectDrawSurface4* SolidTexture(int width, int height, D3DCOLOR argb);
    void Fill32(IDirectDrawSurface4* surface, D3DCOLOR argb);

    void Clear(D3DCOLOR colour, float z = 1.0f);
    // A quad of pre-transformed vertices from (x0, y0) to (x1, y1) in pixels.
    void DrawQuad(float x0, float y0, float x1, float y1, D3DCOLOR diffuse, float z = 0.0f);
    Pixel Read(IDirectDrawSurface4* surface, int x, int y);
    Pixel Read(int x, int y) { return Read(backBuffer, x, y); }
    DWORD StageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type);
    DWORD RenderState(D3DRENDERSTATETYPE state);

    IDirectDraw* directDraw = nullptr;
    IDirectDraw4* directDraw4 = nullptr;
    IDirect3D3* direct3D = nullptr;
    IDirectDrawSurface4* backBuffer = nullptr;
    IDirectDrawSurface4* zBuffer = nullptr;
    IDirect3DDevice3* device = nullptr;
    IDirect3DViewport3* viewport = nullptr;
    std::vector<IUnknown*> owned;
};

void ExpectNear(const Pixel& actual, const Pixel& expected, int tolerance, const char* what);
