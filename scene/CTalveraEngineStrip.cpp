// The water strip, whose lower edge wobbles by the ripple alpha of "scene_water" under each
// screen pixel and which a stencil picture keeps off the land, and the clouds, which drift
// under a fixed mask.
#include <scene/CTalveraEngine.h>

#include <scene/AlphaColor.h>
#include <scene/CrossFadeStage.h>

#include <framework/CTexManager6.h>
#include <framework/Vertices.h>

#include <cmath>

// Draws the water and the clouds by combining pictures with alpha from a second source in the
// texture stages. DrawWaterStrip marks the masked area in the depth buffer, then draws one strip
// several times, each pass with shifted texture coordinates and a higher alpha reference.
// DrawClouds slides its pictures under a mask that stays put. Both cross-fade two pictures by p,
// or show just the first with lowCaps. The two offsets here are shared by all clouds, so each
// DrawClouds call that draws moves them on for the others too.
float cloudScrollU = 0.0f;
float cloudScrollV = 0.0f;

namespace {

// The strip is 20 columns of quads: 21 pairs of vertices, bottom then top.
constexpr int kStripColumns = 20;
// 42 vertices, which a triangle strip turns into 40 triangles.
constexpr int kStripVertices = (kStripColumns + 1) * 2;
// The screen position scaled into the "scene_water" target: 1/1024 and 1/768.
constexpr float kScreenToTargetU = 0.0009765625f;
// An x of 512 gives 0.5 and a y of 384 gives 0.5, so an area of 1024 x 768 covers the target once.
constexpr float kScreenToTargetV = 0.0013020834f;

// The standard quad in strip order.
void StandardQuad(VertexTex2 (&quad)[4], float left, float top, float right, float bottom)
{
    // Both coordinate sets start out equal; DrawClouds then moves only the first.
    quad[0] = {left, bottom, 0, 0, 1, 0, 1};
    quad[1] = {left, top, 0, 0, 0, 0, 0};
    quad[2] = {right, bottom, 0, 1, 1, 1, 1};
    quad[3] = {right, top, 0, 1, 0, 1, 0};
}

} // namespace

// name1 and name2 are the pictures faded by p, and name3 is the mask. More passes give finer steps
// of distortion, and a wave of 0 makes all passes sample the same place.
HRESULT CTalveraEngine::DrawWaterStrip(float left, float top, float width, float height, const char* name1,
                                       const char* name2, float p, const char* name3, int passes, float wave)
{
    BeginStateRecording();

    // Depth only where the stencil's alpha marks land: the strip's passes stay off it.
    device->SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, TRUE);
    // Zero times the source plus one times the target leaves the colours on the screen as they
    // were, so this pass can only leave its mark in the depth buffer.
    device->SetRenderState(D3DRENDERSTATE_SRCBLEND, D3DBLEND_ZERO);
    device->SetRenderState(D3DRENDERSTATE_DESTBLEND, D3DBLEND_ONE);
    device->SetTextureStageState(0, D3DTSS_ADDRESS, D3DTADDRESS_CLAMP);
    device->SetRenderState(D3DRENDERSTATE_ALPHATESTENABLE, TRUE);
    device->SetRenderState(D3DRENDERSTATE_ALPHAFUNC, D3DCMP_GREATEREQUAL);
    device->SetRenderState(D3DRENDERSTATE_ALPHAREF, 128);
    device->SetTexture(0, texManager.GetTexture(name3));
    const float right = left + width;
    const float bottom = top + height;
    VertexTex stencil[4] = {
        {left, bottom, 0, 0, 1},
        {left, top, 0, 0, 0},
        {right, bottom, 0, 1, 1},
        {right, top, 0, 1, 0},
    };
    device->DrawPrimitive(D3DPT_TRIANGLESTRIP, D3DFVF_XYZ | D3DFVF_TEX1, stencil, 4, D3DDP_WAIT);

    device->SetRenderState(D3DRENDERSTATE_ZENABLE, TRUE);
    device->SetRenderState(D3DRENDERSTATE_ZWRITEENABLE, TRUE);
    // Everything here lies at z = 0, so LESS rejects an equal depth. That keeps the strip off the
    // marked area and also lets a pixel be drawn by one pass only, as the first pass to draw it
    // writes its depth. LESSEQUAL would break both.
    device->SetRenderState(D3DRENDERSTATE_ZFUNC, D3DCMP_LESS);
    device->SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, FALSE);
    for (DWORD stage = 0; stage < 3; ++stage)
        device->SetTextureStageState(stage, D3DTSS_ADDRESS, D3DTADDRESS_CLAMP);
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
    device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    device->SetTexture(0, texManager.GetTexture(name1));
    device->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    device->SetTextureStageState(1, D3DTSS_COLORARG1, D3DTA_CURRENT);
    // The alpha is replaced by that of "scene_water", while the colour passes through. With
    // blending off, this alpha serves only the test that picks the pass for each pixel.
    device->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
    device->SetTextureStageState(1, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    device->SetTexture(1, texManager.GetTexture("scene_water"));
    if (!lowCaps) {
        device->SetTexture(2, texManager.GetTexture(name2));
        // Mixes name2 in by the texture factor's alpha and keeps name1 for the rest.
        device->SetTextureStageState(2, D3DTSS_COLOROP, D3DTOP_BLENDFACTORALPHA);
        device->SetTextureStageState(2, D3DTSS_COLORARG1, D3DTA_TEXTURE);
        device->SetTextureStageState(2, D3DTSS_COLORARG2, D3DTA_CURRENT);
        device->SetTextureStageState(2, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
        // The ripple alpha must pass this stage unchanged, since the alpha test reads the last
        // stage's result.
        device->SetTextureStageState(2, D3DTSS_ALPHAARG1, D3DTA_CURRENT);
        device->SetTextureStageState(2, D3DTSS_TEXCOORDINDEX, 0);
        device->SetRenderState(D3DRENDERSTATE_TEXTUREFACTOR, AlphaColor(p));
    }
    device->SetRenderState(D3DRENDERSTATE_ALPHATESTENABLE, TRUE);
    device->SetRenderState(D3DRENDERSTATE_ALPHAFUNC, D3DCMP_LESSEQUAL);
    device->SetRenderState(D3DRENDERSTATE_CULLMODE, D3DCULL_NONE);

    VertexTex2 strip[kStripVertices];
    for (int i = 0; i < kStripVertices; ++i) {
        const int k = i / 2;
        const bool bottomRow = i % 2 == 0;
        VertexTex2& v = strip[i];
        // 0.05 is 1 / kStripColumns, here and for u0 below; a new column count needs both changed.
        v.x = left + static_cast<float>(k) * width * 0.05f;
        v.y = bottomRow ? bottom : top;
        v.z = 0.0f;
        v.u0 = static_cast<float>(k) * 0.05f;
        v.v0 = bottomRow ? 1.0f : 0.0f;
        // The second set follows the screen position, not the strip, so the ripples line up with
        // the target wherever the strip lies. The passes below move only u0 and v0, so this stays
        // true.
        v.u1 = v.x * kScreenToTargetU;
        v.v1 = v.y * kScreenToTargetV;
    }

    // Each pass shears the bottom row a little further, alternately left and right, and draws
    // the pixels whose ripple alpha its reference reaches first.
    for (int j = 0; j < passes; ++j) {
        const float side = j % 2 == 1 ? 1.0f : -1.0f;
        for (int i = 0; i < kStripVertices; i += 2) {
            // The shifts add up from pass to pass. With 4 passes and a wave of 0.01, u0 is off by
            // 0, 0.025, -0.025 and 0.05 in turn, while the bottom v0 goes 1, 0.95, 0.85, 0.7. The
            // top row is never touched, so the distortion fades out towards it.
            strip[i].u0 += static_cast<float>(j) * side * wave * 10.0f / static_cast<float>(passes);
            strip[i].v0 -= static_cast<float>(j) * wave * 20.0f / static_cast<float>(passes);
        }
        // With 4 passes the references are 63, 127, 191 and 255, so a ripple alpha of 100 is drawn
        // by the second pass. Multiplying before dividing makes the last one exactly 255, which
        // catches all pixels still left; 255 / 4 first would end at 252.
        device->SetRenderState(D3DRENDERSTATE_ALPHAREF, static_cast<DWORD>((j + 1) * 255 / passes));
        device->DrawPrimitive(D3DPT_TRIANGLESTRIP, kVertexTex2FVF, strip, kStripVertices, D3DDP_WAIT);
    }

    EndStateRecording();
    return 0;
}

HRESULT CTalveraEngine::DrawClouds(const char* name1, const char* name2, const char* name3, float p, float left,
                                   float top, float right, float bottom, float speed)
{
    // Returning before the offsets change makes the drift stand still while clouds are off.
    if (cloudsEnabled == 0)
        return 0;
    BeginStateRecording();
    device->SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, TRUE);
    device->SetRenderState(D3DRENDERSTATE_ZWRITEENABLE, FALSE);
    // The clouds ignore the depth that earlier drawing left and, with writes off too, add none of
    // their own.
    device->SetRenderState(D3DRENDERSTATE_ZENABLE, FALSE);
    if (!lowCaps) {
        SetCrossFadeStage(device, 1);
        device->SetTextureStageState(2, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
        device->SetTextureStageState(2, D3DTSS_COLORARG1, D3DTA_CURRENT);
        // Stage 2 keeps the faded colour and multiplies its alpha by the mask's, so clouds vanish
        // where the mask is transparent.
        device->SetTextureStageState(2, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
        device->SetTextureStageState(2, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
        device->SetTextureStageState(2, D3DTSS_ALPHAARG2, D3DTA_CURRENT);
        device->SetTextureStageState(0, D3DTSS_TEXCOORDINDEX, 0);
        device->SetTextureStageState(1, D3DTSS_TEXCOORDINDEX, 0);
        // The mask reads the second set, which never gets the drift; on set 0 it would slide along
        // with the clouds.
        device->SetTextureStageState(2, D3DTSS_TEXCOORDINDEX, 1);
        device->SetRenderState(D3DRENDERSTATE_TEXTUREFACTOR, AlphaColor(p));
        device->SetTexture(0, texManager.GetTexture(name1));
        device->SetTexture(1, texManager.GetTexture(name2));
        device->SetTexture(2, texManager.GetTexture(name3));
    } else {
        // With lowCaps the mask moves down to stage 1, in place of the cross-fade, so name2 and p
        // go unused.
        device->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
        device->SetTextureStageState(1, D3DTSS_COLORARG1, D3DTA_CURRENT);
        device->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
        device->SetTextureStageState(1, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
        device->SetTextureStageState(1, D3DTSS_ALPHAARG2, D3DTA_CURRENT);
        device->SetTextureStageState(0, D3DTSS_TEXCOORDINDEX, 0);
        device->SetTextureStageState(1, D3DTSS_TEXCOORDINDEX, 1);
        device->SetTexture(0, texManager.GetTexture(name1));
        device->SetTexture(1, texManager.GetTexture(name3));
    }

    // The textures wrap, so the offsets are kept within one repeat.
    cloudScrollU = static_cast<float>(cloudScrollU + 3e-6f * speed * frameTimeMs);
    cloudScrollV = static_cast<float>(cloudScrollV + 1e-6f * speed * frameTimeMs);
    // floor also handles a negative speed: 1.2 becomes 0.2, and -0.1 becomes 0.9. Without this the
    // offsets would grow and lose precision as floats.
    cloudScrollU -= std::floor(cloudScrollU);
    cloudScrollV -= std::floor(cloudScrollV);

    VertexTex2 quad[4];
    StandardQuad(quad, left, top, right, bottom);
    for (VertexTex2& v : quad) {
        // All four corners get the same offset, so the picture slides without stretching.
        v.u0 += cloudScrollU;
        v.v0 += cloudScrollV;
    }
    const HRESULT result = device->DrawPrimitive(D3DPT_TRIANGLESTRIP, kVertexTex2FVF, quad, 4, D3DDP_WAIT);
    EndStateRecording();
    return result < 0 ? result : 0;
}
