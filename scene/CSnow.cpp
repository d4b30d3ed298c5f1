/*
 * Moves flakes and gathers their squares in the base's batch, so that many go out in one draw
 * call. Render sets the states and runs BuildParticle over the flakes, which draws whenever the
 * batch is full; Render then draws the rest. batchCount links these calls and is back at 0 when
 * Render returns.
 */
#include <scene/CSnow.h>

#include <scene/AlphaColor.h>

CSnow::CSnow(float rate, const D3DVECTOR* direction, float speed, float centreX, float centreZ, float sizeX,
             float sizeZ, float topY, float floorY)
    : CParticles(rate, direction, speed, centreX, centreZ, sizeX, sizeZ, topY, floorY)
{
}

void CSnow::InitParticle(CSnowFlake& flake)
{
    flake.x = RandomX();
    flake.z = RandomZ();
    flake.y = topY;
}

bool CSnow::UpdateParticle(CSnowFlake& flake, double ms)
{
    flake.y -= static_cast<float>(ms * 0.001);
    const float driftX = speed * direction.x * 0.001f;
    const float driftY = speed * direction.y * 0.001f;
    const float driftZ = speed * direction.z * 0.001f;
    flake.x += static_cast<float>(driftX * ms);
    flake.y += static_cast<float>(driftY * ms);
    flake.z += static_cast<float>(driftZ * ms);
    if (flake.y < floorY)
        return false;
    // Only the +x side of the box wraps: the wind of the scenes blows toward -x.
    if (flake.x > centreX + sizeX * 0.5f)
        flake.x -= sizeX;
    return true;
}

void CSnow::BuildParticle(IDirect3DDevice3* device, const CSnowFlake& flake)
{
    // 0 at the box's low z edge and 1 at the high one; halfway, 1 - 0.25 gives alpha 191. sizeZ
    // must not be 0.
    const float v = (flake.z - (centreZ - sizeZ * 0.5f)) / sizeZ;
    const D3DCOLOR color = AlphaColor(1.0f - v * v);
    constexpr float h = 0.02f;
    // At most 996 triangles are waiting here, so two more fit into the 1,000.
    VertexColorTex* out = &batch[batchCount * 3];
    out[0] = {flake.x - h, flake.y - h, flake.z, color, 0.0f, 1.0f};
    out[1] = {flake.x - h, flake.y + h, flake.z, color, 0.0f, 0.0f};
    out[2] = {flake.x + h, flake.y - h, flake.z, color, 1.0f, 1.0f};
    out[3] = {flake.x + h, flake.y - h, flake.z, color, 1.0f, 1.0f};
    out[4] = {flake.x - h, flake.y + h, flake.z, color, 0.0f, 0.0f};
    out[5] = {flake.x + h, flake.y + h, flake.z, color, 1.0f, 0.0f};
    batchCount += 2;
    if (batchCount >= kFlushTriangles)
        DrawBatch(device);
}

HRESULT CSnow::DrawBatch(IDirect3DDevice3* device)
{
    const HRESULT result = device->DrawPrimitive(D3DPT_TRIANGLELIST, kVertexColorTexFVF, batch.get(),
                                                 static_cast<DWORD>(batchCount * 3), D3DDP_WAIT);
    // Reset even when the draw fails, or later flakes would be written past the end of the batch.
    batchCount = 0;
    return result;
}

HRESULT CSnow::Render(IDirect3DDevice3* device)
{
    SetParticleStates(device);
    for (const CSnowFlake& flake : particles)
        BuildParticle(device, flake);
    // Exactly 499 flakes leave nothing over and give 0; a 500th leaves two triangles to draw.
    return batchCount > 0 ? DrawBatch(device) : 0;
}
