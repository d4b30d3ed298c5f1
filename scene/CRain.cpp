/*
 * Keeps a fixed set of drops falling and draws each one with its own call. The constructor
 * scatters them through the box, Update moves them and sends those below the floor back to the
 * top, and Render reads the positions. PlaceDrop chooses only x and z, so its callers own y.
 * Render leaves its device states set.
 */
#include <scene/CRain.h>

#include <scene/AlphaColor.h>

#include <framework/Vertices.h>

#include <cstdlib>

namespace {

constexpr float kHalfWidth = 0.02f;
constexpr float kLength = 1.0f;
// White at alpha 64: the drop shows at a quarter of the shower's alpha.
constexpr D3DCOLOR kDropColor = 0x40FFFFFF;

int RandomStep() { return std::rand() % 1000; }

} // namespace

// The drop's position is the middle of the base, with the point above it; one triangle spans x and
// the other z, so it has width from either side.
const D3DVECTOR RainDropTemplate[6] = {
    {-kHalfWidth, 0.0f, 0.0f}, {kHalfWidth, 0.0f, 0.0f}, {0.0f, kLength, 0.0f},
    {0.0f, 0.0f, -kHalfWidth}, {0.0f, 0.0f, kHalfWidth}, {0.0f, kLength, 0.0f},
};

CRain::CRain(int count, float speed, float centreX, float centreZ, float sizeX, float sizeZ, float topY, float floorY)
    : centreX(centreX), centreZ(centreZ), sizeX(sizeX), sizeZ(sizeZ), topY(topY), floorY(floorY), speed(speed)
{
    drops.resize(static_cast<std::size_t>(count));
    for (D3DVECTOR& drop : drops) {
        PlaceDrop(drop);
        // Random heights keep the first drops from falling as one sheet.
        drop.y = floorY + RandomStep() * (topY - floorY) * 0.001f;
    }
}

void CRain::PlaceDrop(D3DVECTOR& drop) const
{
    // Steps end at 999, so with size 10 and centre 0 x runs from -5 to 4.99.
    drop.x = RandomStep() * sizeX * 0.001f + centreX - sizeX * 0.5f;
    drop.z = RandomStep() * sizeZ * 0.001f + centreZ - sizeZ * 0.5f;
}

void CRain::Update(double ms, CWaterRings* rings)
{
    for (D3DVECTOR& drop : drops) {
        drop.y = static_cast<float>(drop.y - speed * ms);
        if (drop.y < floorY) {
            if (rings) {
                // The ring has to be added before PlaceDrop overwrites x and z.
                const D3DVECTOR hit{drop.x, floorY, drop.z};
                rings->Add(&hit);
            }
            PlaceDrop(drop);
            // Carries the overshoot over: with floor 0 and top 10, a drop at -0.3 restarts at 9.7.
            drop.y = topY - (floorY - drop.y);
        }
    }
}

void CRain::Render(IDirect3DDevice3* device, float alpha)
{
    device->SetRenderState(D3DRENDERSTATE_ZWRITEENABLE, FALSE);
    device->SetRenderState(D3DRENDERSTATE_ZENABLE, FALSE);
    device->SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, TRUE);
    device->SetRenderState(D3DRENDERSTATE_SRCBLEND, D3DBLEND_SRCALPHA);
    device->SetRenderState(D3DRENDERSTATE_DESTBLEND, D3DBLEND_INVSRCALPHA);
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_DIFFUSE);
    // Vertex alpha 64 times the factor's alpha: a shower at 0.5 sets 127, about an eighth in all.
    // The factor's black never shows, as the colour comes from the vertices.
    device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_DIFFUSE);
    device->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_TFACTOR);
    device->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
    device->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
    device->SetRenderState(D3DRENDERSTATE_TEXTUREFACTOR, AlphaColor(alpha));
    device->SetRenderState(D3DRENDERSTATE_CULLMODE, D3DCULL_NONE);

    for (const D3DVECTOR& drop : drops) {
        VertexColor vertices[6];
        for (int i = 0; i < 6; ++i) {
            const D3DVECTOR& corner = RainDropTemplate[i];
            vertices[i] = {corner.x + drop.x, corner.y + drop.y, corner.z + drop.z, kDropColor};
        }
        device->DrawPrimitive(D3DPT_TRIANGLELIST, kVertexColorFVF, vertices, 6, D3DDP_WAIT);
    }
}
