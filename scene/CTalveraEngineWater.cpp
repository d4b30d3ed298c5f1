// The water passes: the ripple pattern rendered into "water_alpha", the lake surface drawn with

#include <scene/AlphaColor.h>
// it into "scene_water" (whose alpha makes the water strips wobble), the depth of the water
// surface for the lake's birds, and the fade of the whole screen.
#include <scene/CTalveraEngine.h>

#include <framework/CTexManager6.h>
#include <framework/Vertices.h>

// Texture offsets of the two ripple layers, carried from frame to frame and moved on by
// RenderWaterAlpha. A frame's step is tiny, 16 ms x 0.000025 = 0.0004, and the sums are never
// wrapped back, so they are kept in double and narrowed to float only for the vertices.
RippleOffsets rippleOffsets{0.0, 0.0, static_cast<double>(0.67f), static_cast<double>(0.33f)};

namespace {

// A pre-transformed vertex with two texture-coordinate pairs.
struct RippleVertex {
    float x, y, z, rhw;
    float u0, v0;
    float u1, v1;
};
// Direct3D derives the stride from kRippleFVF: 16 bytes of position and rhw plus two pairs of 8.
// Padding or an extra field would make it read the wrong vertices.
static_assert(sizeof(RippleVertex) == 32);
constexpr DWORD kRippleFVF = D3DFVF_XYZRHW | D3DFVF_TEX2;

constexpr float kRippleSize = 256.0f;

// The water grid of each scene, by sceneIndex 1, 2 and 3.
struct WaterGrid {
    float sizeX, sizeZ;
    unsigned cellsX, cellsZ;
    float uRepeat, vRepeat;
};
constexpr WaterGrid kWaterGrids[3] = {
    {20, 24, 5, 5, 6, 8},
    {160, 270, 10, 10, 32, 64},
    {170, 260, 10, 10, 24, 64},
};

// Lays the grid, built upright, onto the water surface: (x, y, 0) goes to (x, 0, y).
constexpr D3DMATRIX kWaterGridWorld{{{1, 0, 0, 0, 0, 0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1}}};

} // namespace

// Scrolls the two ripple layers by the frame time and adds them together into "water_alpha", then
// makes the back buffer the target again. It opens and closes a scene of its own, so it must be
// called outside the frame's BeginScene and EndScene, and before DrawSceneWater, which samples the
// result.
HRESULT CTalveraEngine::RenderWaterAlpha()
{
    // A device that could not make the target draws the water without its ripples.
    IDirectDrawSurface4* target = texManager.GetSurface("water_alpha");
    if (!target)
        return 0;
    BeginStateRecording();
    HRESULT result = SetRenderSurface(target, nullptr);
    if (result < 0 || (result = device->BeginScene()) < 0) {
        EndStateRecording();
        return result;
    }
    device->SetRenderState(D3DRENDERSTATE_ZENABLE, FALSE);
    device->SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, FALSE);
    // Stage 1 adds its sample to the result of stage 0, in colour and in alpha alike; sums above 1
    // saturate.
    device->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_ADD);
    device->SetTextureStageState(1, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    device->SetTextureStageState(1, D3DTSS_COLORARG2, D3DTA_CURRENT);
    device->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_ADD);
    device->SetTextureStageState(1, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    device->SetTextureStageState(1, D3DTSS_ALPHAARG2, D3DTA_CURRENT);

    RippleOffsets& o = rippleOffsets;
    // The first layer moves 0.025 of the texture a second, one repeat in 40 s; the second moves
    // 0.1, one repeat in 10 s. With the signs used in the quad, the first drifts right and up and
    // the second left and down.
    o.s1 += frameTimeMs * 0.000025;
    o.t1 += frameTimeMs * 0.000025;
    o.s2 -= frameTimeMs * 0.0001;
    o.t2 -= frameTimeMs * 0.0001;
    const float s1 = static_cast<float>(o.s1);
    const float t1 = static_cast<float>(o.t1);
    const float s2 = static_cast<float>(o.s2);
    const float t2 = static_cast<float>(o.t2);
    // One texture repeat covers the 256 x 256 quad. The first layer's u falls from s1 to s1 - 1
    // across it, which mirrors that layer, so the two copies of the same picture do not look
    // alike.
    RippleVertex quad[4] = {
        {0, kRippleSize, 0, 1, s1, t1 + 1, -s2, t2 + 1},
        {0, 0, 0, 1, s1, t1, -s2, t2},
        {kRippleSize, kRippleSize, 0, 1, s1 - 1, t1 + 1, 1 - s2, t2 + 1},
        {kRippleSize, 0, 0, 1, s1 - 1, t1, 1 - s2, t2},
    };
    IDirect3DTexture2* ripple = texManager.GetTexture("water_a");
    device->SetTexture(0, ripple);
    device->SetTexture(1, ripple);
    device->SetRenderState(D3DRENDERSTATE_ZWRITEENABLE, FALSE);
    device->SetRenderState(D3DRENDERSTATE_ALPHATESTENABLE, FALSE);
    device->DrawPrimitive(D3DPT_TRIANGLESTRIP, kRippleFVF, quad, 4, D3DDP_WAIT);
    result = device->EndScene();
    // The recording is closed before the result is tested, so a failed EndScene leaves it balanced
    // too.
    EndStateRecording();
    if (result < 0)
        return result;
    result = SetRenderSurface(backBuffer, nullptr);
    return result < 0 ? result : 0;
}

// Draws the water as cellsX x cellsZ separate quads, with the texture repeated uRepeat by vRepeat
// times over the whole grid. Both cell counts must be above 0, since they are divisors. The first
// failed draw ends the grid and its result is returned.
HRESULT CTalveraEngine::DrawWaterGrid(const D3DMATRIX* world, float sizeX, float sizeZ, unsigned cellsX,
                                      unsigned cellsZ, const char* textureName, bool alphaBlend, int alphaRef,
                                      float uRepeat, float vRepeat)
{
    BeginStateRecording();
    // The sign of alphaRef picks the test: 100 keeps texels with alpha above 100, -100 keeps those
    // below 100, and 0 turns the test off.
    if (alphaRef > 0) {
        device->SetRenderState(D3DRENDERSTATE_ALPHATESTENABLE, TRUE);
        device->SetRenderState(D3DRENDERSTATE_ALPHAFUNC, D3DCMP_GREATER);
        device->SetRenderState(D3DRENDERSTATE_ALPHAREF, static_cast<DWORD>(alphaRef));
    } else if (alphaRef < 0) {
        device->SetRenderState(D3DRENDERSTATE_ALPHATESTENABLE, TRUE);
        device->SetRenderState(D3DRENDERSTATE_ALPHAFUNC, D3DCMP_LESS);
        device->SetRenderState(D3DRENDERSTATE_ALPHAREF, static_cast<DWORD>(-alphaRef));
    } else {
        device->SetRenderState(D3DRENDERSTATE_ALPHATESTENABLE, FALSE);
    }
    // Only switches blending on; with false the caller's blend state stays in force.
    if (alphaBlend)
        device->SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, TRUE);
    device->SetTextureStageState(0, D3DTSS_ADDRESS, D3DTADDRESS_WRAP);

    // For scene 1 a cell is 20 / 5 = 4 wide and 24 / 5 = 4.8 deep, and spans 6 / 5 = 1.2 repeats
    // in u and 8 / 5 = 1.6 in v, which is why wrap addressing is needed.
    const float cw = sizeX / static_cast<float>(cellsX);
    const float ch = sizeZ / static_cast<float>(cellsZ);
    const float du = uRepeat / static_cast<float>(cellsX);
    const float dv = vRepeat / static_cast<float>(cellsZ);
    // SetTransform takes a pointer to a non-const matrix, so it gets a local copy.
    D3DMATRIX gridWorld = *world;
    for (unsigned i = 0; i < cellsX; ++i) {
        for (unsigned j = 0; j < cellsZ; ++j) {
            // x is centred on 0 while y runs from sizeZ down to 0: in scene 1 the first cell spans
            // x -10 to -6 and y 24 to 19.2. Edges are computed from the index, not summed up, so
            // neighbouring cells share exactly the same edge and no cracks open.
            const float xa = static_cast<float>(i) * cw - sizeX * 0.5f;
            const float xb = static_cast<float>(i + 1) * cw - sizeX * 0.5f;
            const float ya = sizeZ - static_cast<float>(j) * ch;
            const float yb = sizeZ - static_cast<float>(j + 1) * ch;
            const float ua = static_cast<float>(i) * du;
            const float ub = static_cast<float>(i + 1) * du;
            const float va = static_cast<float>(j) * dv;
            const float vb = static_cast<float>(j + 1) * dv;
            VertexTex cell[4] = {
                {xa, ya, 0, ua, va},
                {xa, yb, 0, ua, vb},
                {xb, ya, 0, ub, va},
                {xb, yb, 0, ub, vb},
            };
            device->SetTexture(0, texManager.GetTexture(textureName));
            device->SetTransform(D3DTRANSFORMSTATE_WORLD, &gridWorld);
            const HRESULT result =
                device->DrawPrimitive(D3DPT_TRIANGLESTRIP, D3DFVF_XYZ | D3DFVF_TEX1, cell, 4, D3DDP_WAIT);
            if (result < 0) {
                EndStateRecording();
                return result;
            }
        }
    }
    EndStateRecording();
    return 0;
}

// A scene index outside 1 to 3 has no grid and counts as success with nothing drawn.
HRESULT CTalveraEngine::DrawSceneWater()
{
    if (sceneIndex < 1 || sceneIndex > 3)
        return 0;
    const WaterGrid& grid = kWaterGrids[sceneIndex - 1];
    return DrawWaterGrid(&kWaterGridWorld, grid.sizeX, grid.sizeZ, grid.cellsX, grid.cellsZ, "water_alpha", false, 0,
                         grid.uRepeat, grid.vRepeat);
}

// Blending with source factor 0 and destination factor 1 leaves the colours as they are, so the
// square of side 2s in the plane y = 0 changes only the depth buffer. Depth writing and the world
// transform are the caller's.
HRESULT CTalveraEngine::DrawGroundDepth(float s)
{
    BeginStateRecording();
    device->SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, TRUE);
    device->SetRenderState(D3DRENDERSTATE_DESTBLEND, D3DBLEND_ONE);
    device->SetRenderState(D3DRENDERSTATE_SRCBLEND, D3DBLEND_ZERO);
    D3DVECTOR square[4] = {{-s, 0, -s}, {-s, 0, s}, {s, 0, -s}, {s, 0, s}};
    const HRESULT result = device->DrawPrimitive(D3DPT_TRIANGLESTRIP, D3DFVF_XYZ, square, 4, D3DDP_WAIT);
    EndStateRecording();
    return result < 0 ? result : 0;
}

// Blends one flat colour over the 1024 x 768 screen space, with the opacity taken from a. The
// depth test is off so nothing already drawn can hide the quad.
HRESULT CTalveraEngine::DrawFade(float a)
{
    BeginStateRecording();
    device->SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, TRUE);
    device->SetRenderState(D3DRENDERSTATE_ZENABLE, FALSE);
    device->SetRenderState(D3DRENDERSTATE_ZWRITEENABLE, FALSE);
    device->SetRenderState(D3DRENDERSTATE_DESTBLEND, D3DBLEND_INVSRCALPHA);
    device->SetRenderState(D3DRENDERSTATE_SRCBLEND, D3DBLEND_SRCALPHA);
    // Colour and alpha both come from the vertices, so a texture still set on stage 0 has no
    // effect.
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_DIFFUSE);
    device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
    device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_DIFFUSE);
    const D3DCOLOR color = AlphaColor(a);
    VertexColor screen[4] = {
        {0, 0, 0, color},
        {0, 768, 0, color},
        {1024, 0, 0, color},
        {1024, 768, 0, color},
    };
    const HRESULT result = device->DrawPrimitive(D3DPT_TRIANGLESTRIP, kVertexColorFVF, screen, 4, D3DDP_WAIT);
    EndStateRecording();
    return result < 0 ? result : 0;
}
