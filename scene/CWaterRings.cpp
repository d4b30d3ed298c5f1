/*
 * Keeps a list of rings that age by the frame time and draws each as a flat square whose size and
 * opacity follow from its age alone. Add appends a ring of age 0, Update ages and drops them, and
 * Render only reads the list.
 */
#include <scene/CWaterRings.h>

#include <scene/AlphaColor.h>

#include <framework/Vertices.h>

void CWaterRings::Add(const D3DVECTOR* position) { rings.push_back({*position, 0.0}); }

void CWaterRings::Update(double ms)
{
    // Survivors are moved forward over the dropped rings in one pass, which keeps their order. A
    // ring of exactly 750 ms stays, but is drawn with alpha 0.
    std::size_t kept = 0;
    for (WaterRing& ring : rings) {
        ring.age += ms;
        if (ring.age <= kLifeMs)
            rings[kept++] = ring;
    }
    rings.resize(kept);
}

// The states set here are not restored, so the caller has to bracket the call.
void CWaterRings::Render(IDirect3DDevice3* device, float alpha)
{
    device->SetRenderState(D3DRENDERSTATE_ZWRITEENABLE, FALSE);
    device->SetRenderState(D3DRENDERSTATE_ZENABLE, FALSE);
    device->SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, TRUE);
    device->SetRenderState(D3DRENDERSTATE_SRCBLEND, D3DBLEND_SRCALPHA);
    device->SetRenderState(D3DRENDERSTATE_DESTBLEND, D3DBLEND_ONE);
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
    device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_DIFFUSE);
    device->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
    device->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
    device->SetRenderState(D3DRENDERSTATE_CULLMODE, D3DCULL_NONE);

    for (const WaterRing& ring : rings) {
        // Maps the age to 0 .. 1: at 375 ms c is 0.5, giving half the shower's alpha and a square
        // of side 0.8.
        const double c = ring.age * 0.0013333333333333333;
        const D3DCOLOR color = AlphaColor((1.0 - c) * alpha);
        const float r = static_cast<float>(c * 0.8);
        const D3DVECTOR& p = ring.position;
        VertexColorTex square[4] = {
            {p.x - r, p.y, p.z - r, color, 0.0f, 0.0f},
            {p.x - r, p.y, p.z + r, color, 0.0f, 1.0f},
            {p.x + r, p.y, p.z - r, color, 1.0f, 0.0f},
            {p.x + r, p.y, p.z + r, color, 1.0f, 1.0f},
        };
        device->DrawPrimitive(D3DPT_TRIANGLESTRIP, kVertexColorTexFVF, square, 4, D3DDP_WAIT);
    }
}
