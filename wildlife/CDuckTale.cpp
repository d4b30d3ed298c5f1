/*
 * Records where birds have been and draws a widening, fading ribbon behind each of them. Update
 * ages the stored points, drops the spent ones and, once per interval, asks the callback for each
 * bird's position; Render turns every trail, oldest point first, into a triangle strip. A point's
 * age runs down from 1 to 0 and sets both its width and its opacity.
 */
#include <wildlife/CDuckTale.h>

#include <framework/Vertices.h>

#include <steer/Vec3.h>

#include <cmath>
#include <vector>

CDuckTale::CDuckTale(IDuckTaleCallback* callback, double interval)
    : interval(interval), countdown(interval), callback(callback)
{
}

void CDuckTale::AddTrail(int index, double lifetime) { trails.push_back({index, lifetime, {}}); }

void CDuckTale::Update(double elapsed)
{
    for (DuckTrail& trail : trails) {
        auto& points = trail.points;
        for (auto it = points.begin(); it != points.end();) {
            // Elapsed time and lifetime share one unit: 0.5 of a lifetime of 4 takes off 0.125.
            it->age -= static_cast<float>(elapsed / trail.lifetime);
            // erase returns the following point, so the loop must not step on after it.
            it = it->age < 0 ? points.erase(it) : it + 1;
        }
    }
    countdown -= elapsed;
    if (countdown < 0) {
        for (DuckTrail& trail : trails) {
            // Sampled after the ageing, so a new point starts at a full 1. A long step still adds
            // only one point per trail.
            const OpenSteer::Vec3 p = callback->GetPosition(trail.index);
            trail.points.push_back({p.x, p.y, p.z, 1.0f});
        }
        countdown = interval;
    }
}

namespace {

void SetWakeStates(IDirect3DDevice3* device)
{
    device->SetRenderState(D3DRENDERSTATE_ZENABLE, FALSE);
    device->SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, TRUE);
    device->SetRenderState(D3DRENDERSTATE_DESTBLEND, D3DBLEND_INVSRCALPHA);
    device->SetRenderState(D3DRENDERSTATE_SRCBLEND, D3DBLEND_SRCALPHA);
    // The colour comes from the texture alone; the vertices contribute only their alpha, so their
    // black does not show.
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    device->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
    for (DWORD stage : {1u, 2u}) {
        device->SetTextureStageState(stage, D3DTSS_COLOROP, D3DTOP_DISABLE);
        device->SetTextureStageState(stage, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
    }
}

} // namespace

HRESULT CDuckTale::Render(IDirect3DDevice3* device)
{
    for (const DuckTrail& trail : trails) {
        const auto& points = trail.points;
        const std::size_t n = points.size();
        if (n < 2)
            continue;
        // Each piece between neighbouring points gives two vertices, so 5 points give 8. The
        // newest point only lends its direction to the one before.
        std::vector<VertexColorTex> vertices(2 * (n - 1));
        for (std::size_t j = 0; j + 1 < n; ++j) {
            const TrailPoint& p = points[j];
            const TrailPoint& q = points[j + 1];
            // Across the piece toward the next point; a bird that did not move gives a piece
            // of no width.
            const OpenSteer::Vec3 v = OpenSteer::Vec3(-(q.z - p.z), 0, q.x - p.x).normalize();
            // Half the width: 0 for a new point, 0.3 at age 0.4, and near 0.5 at the end of its
            // life.
            const float w = (1.0f - p.age) * 0.5f;
            // The oldest piece is fully transparent, so the tail fades out without a hard edge.
            // Elsewhere the square speeds up the fading: age 0.5 gives 63 of 255.
            const D3DCOLOR alpha = j == 0 ? 0 : static_cast<D3DCOLOR>(p.age * p.age * 255.0f);
            const D3DCOLOR color = alpha << 24;
            vertices[2 * j] = {p.x + w * v.x, p.y + w * v.y, p.z + w * v.z, color, 0, 0};
            vertices[2 * j + 1] = {p.x - w * v.x, p.y - w * v.y, p.z - w * v.z, color, 1, 0};
        }
        SetWakeStates(device);
        const HRESULT result = device->DrawPrimitive(D3DPT_TRIANGLESTRIP, kVertexColorTexFVF, vertices.data(),
                                                     static_cast<DWORD>(vertices.size()), D3DDP_WAIT);
        // The first failed draw also skips the remaining trails.
        if (result < 0)
            return result;
    }
    return 0;
}
