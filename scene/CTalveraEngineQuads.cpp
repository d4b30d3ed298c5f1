// The quads of the scene objects: the ice that grows in from its growth map, the foliage that
// grows and sways about a pivot, and the swaying cross-fade.
#include <scene/CTalveraEngine.h>

#include <scene/AlphaColor.h>
#include <scene/CrossFadeStage.h>

#include <framework/CTexManager6.h>
#include <framework/Vertices.h>

#include <cmath>

namespace {

// The corners of the standard quad in strip order (left bottom, left top, right bottom, right
// top), turned about the pivot by -angle: with y growing downwards a positive angle turns them
// counter-clockwise on the screen.
struct QuadCorners {
    float x[4];
    float y[4];
};

// The angle is in radians and the pivot, in the quad's own coordinates, may lie outside it. For a
// quad from (0, 0) to (10, 10) with its pivot at (0, 0) and an angle of pi / 2, the right top
// corner (10, 0) ends at (0, -10), straight above the pivot.
QuadCorners RotatedCorners(float left, float top, float right, float bottom, float pivotX, float pivotY, float angle)
{
    const float cx = (left + right) / 2;
    const float cy = (top + bottom) / 2;
    const float hw = (right - left) / 2;
    const float hh = (bottom - top) / 2;
    const float xs[4] = {cx - hw, cx - hw, cx + hw, cx + hw};
    const float ys[4] = {cy + hh, cy - hh, cy + hh, cy - hh};
    // The sign is turned here once, for both sine and cosine, so the loop below can use the usual
    // rotation formula.
    const float c = std::cos(-angle);
    const float s = std::sin(-angle);
    QuadCorners corners;
    for (int i = 0; i < 4; ++i) {
        const float dx = xs[i] - pivotX;
        const float dy = ys[i] - pivotY;
        corners.x[i] = pivotX + dx * c - dy * s;
        corners.y[i] = pivotY + dx * s + dy * c;
    }
    return corners;
}

// The standard quad's texture coordinates, in strip order.
constexpr float kQuadU[4] = {0, 0, 1, 1};
// v is 1 at the bottom, as textures count v downwards. The order must match the corners in
// RotatedCorners, or the picture comes out mirrored or twisted.
constexpr float kQuadV[4] = {1, 0, 1, 0};

// Clamped, linearly filtered and unmipped sampling on stages 0 and 1, each on its own
// coordinate set: the states the growth-map quads start from.
void SetGrowthSampling(IDirect3DDevice3* device)
{
    for (DWORD stage = 0; stage < 2; ++stage) {
        device->SetTextureStageState(stage, D3DTSS_ADDRESS, D3DTADDRESS_CLAMP);
        device->SetTextureStageState(stage, D3DTSS_MINFILTER, D3DTFN_LINEAR);
        device->SetTextureStageState(stage, D3DTSS_MAGFILTER, D3DTFG_LINEAR);
        device->SetTextureStageState(stage, D3DTSS_MIPFILTER, D3DTFP_NONE);
        // Each stage reads its own coordinate set, so the vertices need two pairs; the growth
        // quads use VertexColorTex2 and fill both pairs alike.
        device->SetTextureStageState(stage, D3DTSS_TEXCOORDINDEX, stage);
    }
    device->SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, TRUE);
    device->SetRenderState(D3DRENDERSTATE_SRCBLEND, D3DBLEND_SRCALPHA);
    device->SetRenderState(D3DRENDERSTATE_DESTBLEND, D3DBLEND_INVSRCALPHA);
}

// Stage 1 takes the picture's colour and multiplies its alpha into the growth value of stage 0.
void SetPictureStage(IDirect3DDevice3* device)
{
    // The colour that stage 0 produced is dropped here; only its alpha goes on. Because of the
    // product, pixels that are transparent in the picture stay so however far the growth has come.
    device->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    device->SetTextureStageState(1, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    device->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    device->SetTextureStageState(1, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    device->SetTextureStageState(1, D3DTSS_ALPHAARG2, D3DTA_CURRENT);
}

} // namespace

HRESULT CTalveraEngine::DrawIceQuad(float p, IDirect3DTexture2* texture1, IDirect3DTexture2* texture2, float left,
                                    float top, float width, float height)
{
    // The matching EndStateRecording comes after the draw, so an early return added in between
    // would skip it.
    BeginStateRecording();
    SetGrowthSampling(device);
    device->SetRenderState(D3DRENDERSTATE_ALPHATESTENABLE, FALSE);
    // Without depth writes, the still transparent parts of the ice cannot hide what is drawn
    // later.
    device->SetRenderState(D3DRENDERSTATE_ZWRITEENABLE, FALSE);
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    // In the first half the map's alpha is scaled up from nothing; in the second a rising amount
    // is added to it, saturating at full. The halves meet at p = 0.5: multiplying by nearly 1 and
    // adding 0 both give the map's own alpha.
    device->SetTextureStageState(0, D3DTSS_ALPHAOP, p < 0.5f ? D3DTOP_MODULATE : D3DTOP_ADD);
    device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_DIFFUSE);
    device->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_TEXTURE);
    SetPictureStage(device);

    // A ramp of 0 .. 1 in each half of the span.
    const float k = p < 0.5f ? p : p - 0.5f;
    // k runs to 0.5, so 511 brings it to the full byte: p = 0.25 gives 127, and p = 1 gives 255.5,
    // cut to 255. p has to stay within 0 .. 1, since 1.01 would give 260, which the shift wraps
    // round to 4.
    const D3DCOLOR color = static_cast<D3DCOLOR>(static_cast<int>(k * 511.0f)) << 24;
    const float right = left + width;
    const float bottom = top + height;
    const float xs[4] = {left, left, right, right};
    const float ys[4] = {bottom, top, bottom, top};
    VertexColorTex2 quad[4];
    for (int i = 0; i < 4; ++i)
        quad[i] = {xs[i], ys[i], 0.0f, color, kQuadU[i], kQuadV[i], kQuadU[i], kQuadV[i]};
    // The growth map goes to stage 0 and the picture to stage 1, the reverse of the parameter
    // order. Swapping them would show the map's colours instead of the picture's.
    device->SetTexture(0, texture2);
    device->SetTexture(1, texture1);
    const HRESULT result = device->DrawPrimitive(D3DPT_TRIANGLESTRIP, kVertexColorTex2FVF, quad, 4, D3DDP_WAIT);
    EndStateRecording();
    return result;
}

HRESULT CTalveraEngine::DrawGrowingQuad(float p, const char* name1, const char* name2, float left, float top,
                                        float right, float bottom, float pivotX, float pivotY, float angle,
                                        float alphaScale)
{
    // Growth runs in two phases like the ice, but the first half uses the alpha test instead of a
    // scaled alpha, so the shape spreads outwards along the map rather than brightening everywhere
    // at once.
    BeginStateRecording();
    SetGrowthSampling(device);
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_DIFFUSE);
    device->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_TEXTURE);
    float k = 0.0f;
    if (p < 0.5f) {
        // The growth map's pixels above a falling threshold appear first.
        device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG2);
        k = 2.0f * p;
        // The reference falls from 255 at p = 0, where no pixel is greater, through 127 at p =
        // 0.25 towards 0. The test sees the alpha after stage 1, the map's times the picture's, so
        // half-transparent picture pixels appear later than solid ones.
        device->SetRenderState(D3DRENDERSTATE_ALPHAREF, static_cast<DWORD>(static_cast<int>(255.0f - k * 255.0f)));
        device->SetRenderState(D3DRENDERSTATE_ALPHATESTENABLE, TRUE);
        device->SetRenderState(D3DRENDERSTATE_ALPHAFUNC, D3DCMP_GREATER);
    } else {
        // Then the rest fades in.
        device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_ADD);
        k = 2.0f * (p - 0.5f);
        // The test has to go off here, or a reference set earlier could still cut pixels out of
        // the fade.
        device->SetRenderState(D3DRENDERSTATE_ALPHATESTENABLE, FALSE);
    }
    SetPictureStage(device);

    const D3DCOLOR color = AlphaColor(k * alphaScale);
    // Only the positions turn; the texture coordinates stay with their corners, so the picture and
    // its growth map sway together.
    const QuadCorners corners = RotatedCorners(left, top, right, bottom, pivotX, pivotY, angle);
    VertexColorTex2 quad[4];
    for (int i = 0; i < 4; ++i)
        quad[i] = {corners.x[i], corners.y[i], 0.0f, color, kQuadU[i], kQuadV[i], kQuadU[i], kQuadV[i]};
    device->SetTexture(0, texManager.GetTexture(name2));
    device->SetTexture(1, texManager.GetTexture(name1));
    const HRESULT result = device->DrawPrimitive(D3DPT_TRIANGLESTRIP, kVertexColorTex2FVF, quad, 4, D3DDP_WAIT);
    EndStateRecording();
    // Success codes are folded into 0, and failures, being negative, pass through.
    return result < 0 ? result : 0;
}

// Draws the quad turned about its pivot, with stage 0 showing name1 and p setting the fade towards
// name2. The caller chooses blending, depth writes and the alpha test separately.
HRESULT CTalveraEngine::DrawRotatedQuad(const char* name1, const char* name2, float p, float left, float top,
                                        float right, float bottom, bool alphaBlend, bool zWrite, bool alphaTest,
                                        float pivotX, float pivotY, float angle)
{
    BeginStateRecording();
    device->SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, alphaBlend);
    device->SetRenderState(D3DRENDERSTATE_ZENABLE, TRUE);
    device->SetRenderState(D3DRENDERSTATE_ZWRITEENABLE, zWrite);
    device->SetRenderState(D3DRENDERSTATE_ALPHATESTENABLE, alphaTest);
    device->SetRenderState(D3DRENDERSTATE_ALPHAFUNC, D3DCMP_GREATER);
    // The function and reference take effect only with alphaTest on. Pixels with an alpha of 128
    // or less are then dropped before the depth write, so with zWrite the empty surroundings of a
    // cut-out leave no depth behind.
    device->SetRenderState(D3DRENDERSTATE_ALPHAREF, 128);
    device->SetTextureStageState(0, D3DTSS_ADDRESS, D3DTADDRESS_CLAMP);
    device->SetTextureStageState(1, D3DTSS_ADDRESS, D3DTADDRESS_CLAMP);
    device->SetRenderState(D3DRENDERSTATE_SRCBLEND, D3DBLEND_SRCALPHA);
    device->SetRenderState(D3DRENDERSTATE_DESTBLEND, D3DBLEND_INVSRCALPHA);
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
    device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    // With lowCaps the second picture is neither bound nor given a stage here.
    if (!lowCaps) {
        SetCrossFadeStage(device, 1);
        device->SetTexture(1, texManager.GetTexture(name2));
    }
    device->SetTextureStageState(0, D3DTSS_TEXCOORDINDEX, 0);
    // VertexColorTex carries a single coordinate pair, so both stages share set 0, which also
    // keeps the two pictures exactly on top of each other.
    device->SetTextureStageState(1, D3DTSS_TEXCOORDINDEX, 0);
    device->SetRenderState(D3DRENDERSTATE_TEXTUREFACTOR, AlphaColor(p));

    const QuadCorners corners = RotatedCorners(left, top, right, bottom, pivotX, pivotY, angle);
    // The vertex colour is 0 because stage 0 takes colour and alpha from the texture; p travels in
    // the texture factor instead.
    VertexColorTex quad[4];
    for (int i = 0; i < 4; ++i)
        quad[i] = {corners.x[i], corners.y[i], 0.0f, 0, kQuadU[i], kQuadV[i]};
    device->SetTexture(0, texManager.GetTexture(name1));
    const HRESULT result = device->DrawPrimitive(D3DPT_TRIANGLESTRIP, kVertexColorTexFVF, quad, 4, D3DDP_WAIT);
    EndStateRecording();
    return result < 0 ? result : 0;
}
