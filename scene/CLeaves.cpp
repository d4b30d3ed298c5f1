/*
 * Moves and draws leaves that carry their own world matrix from the moving step to the drawing.
 * The base's Update runs UpdateParticle on the live leaves, then InitParticle on new ones; Render
 * afterwards passes each leaf to BuildParticle, which only reads it. Height alone picks the phase:
 * swinging above the middle of topY and floorY, flat below it, gone under floorY.
 */
#include <scene/CLeaves.h>

#include <scene/AlphaColor.h>

#include <framework/D3DMath.h>

#include <cmath>

namespace {

// Degrees to radians as the leaves have always turned: 3.14 / 180.
constexpr double kLeafRadiansPerDegree = 0.017444444444444446;

} // namespace

CLeaves::CLeaves(float rate, const D3DVECTOR* direction, float speed, float centreX, float centreZ, float sizeX,
                 float sizeZ, float topY, float floorY)
    : CParticles(rate, direction, speed, centreX, centreZ, sizeX, sizeZ, topY, floorY)
{
}

void CLeaves::SwingStep(CLeavesFlake& leaf)
{
    float s = static_cast<float>(std::rand() % 360 + 45);
    // Turning back after a rise makes the steps alternate: from four zeros, steps of 100 and 60
    // give 0, 0, 100, 40.
    if (leaf.swing[3] > leaf.swing[2])
        s = -s;
    leaf.swing[0] = leaf.swing[1];
    leaf.swing[1] = leaf.swing[2];
    leaf.swing[2] = leaf.swing[3];
    leaf.swing[3] += s;
}

float CLeaves::SwingAngle(const float k[4], float t)
{
    // At t = 0 this is k[1] and at t = 1 it is k[2], so shifting the angles by one while the time
    // drops by 1 continues the curve without a jump.
    return k[1] + t * ((k[2] - k[0]) / 2 +
                       t * ((k[0] - 2.5f * k[1] + 2 * k[2] - 0.5f * k[3]) +
                            t * (1.5f * k[1] - 0.5f * k[0] - 1.5f * k[2] + 0.5f * k[3])));
}

void CLeaves::InitParticle(CLeavesFlake& leaf)
{
    leaf.x = RandomX();
    leaf.z = RandomZ();
    leaf.y = topY;
    for (float& k : leaf.swing)
        k = 0.0f;
    for (int i = 0; i < 4; ++i)
        SwingStep(leaf);
    leaf.swingTime = 0.0f;
    leaf.variant = std::rand() % 4;
    MatrixIdentity(&leaf.world);
}

bool CLeaves::UpdateParticle(CLeavesFlake& leaf, double ms)
{
    if (leaf.y > (topY + floorY) * 0.5f) {
        leaf.swingTime += static_cast<float>(ms * 0.002);
        // A swing lasts 500 ms; a step of 1200 ms from 0 gives 2.4, so two new angles are drawn
        // and 0.4 remains.
        if (leaf.swingTime > 1.0f) {
            do {
                SwingStep(leaf);
                leaf.swingTime -= 1.0f;
            } while (leaf.swingTime > 1.0f);
        }
        const float angle = static_cast<float>(SwingAngle(leaf.swing, leaf.swingTime) * kLeafRadiansPerDegree);
        const D3DVECTOR axis{1.0f, 1.0f, -1.0f};
        MatrixRotationAxis(&leaf.world, &axis, angle);
        leaf.y -= static_cast<float>(ms / 6000.0);

        // Down the slope of the leaf's own plane: the steeper, the faster.
        const D3DVECTOR up{0.0f, 1.0f, 0.0f};
        // The second row is where the rotation takes the y axis, the normal of the flat square.
        const D3DVECTOR normal{leaf.world._21, leaf.world._22, leaf.world._23};
        D3DVECTOR across;
        Vec3Cross(&across, &up, &normal);
        D3DVECTOR downhill;
        Vec3Cross(&downhill, &across, &normal);
        Vec3Normalize(&downhill, &downhill);
        // From 0.5 for a nearly level leaf to 1 for an upright one, in units per second.
        const float m = (std::fabs(downhill.y) + 1.0f) * 0.5f;
        const double vx = (m * downhill.x + speed * direction.x) * 0.001;
        const double vy = (m * downhill.y + speed * direction.y) * 0.001;
        const double vz = (m * downhill.z + speed * direction.z) * 0.001;
        leaf.x = static_cast<float>(leaf.x + vx * ms);
        leaf.y = static_cast<float>(leaf.y + vy * ms);
        leaf.z = static_cast<float>(leaf.z + vz * ms);
        leaf.world._41 = leaf.x;
        leaf.world._42 = leaf.y;
    } else {
        // Lying on the water: drawn flat at height 0 while its own height runs out.
        MatrixIdentity(&leaf.world);
        // The identity cleared the position; _42 stays 0 and _43 is set below for both phases.
        leaf.world._41 = leaf.x;
        leaf.y -= static_cast<float>(ms / 3000.0);
    }
    leaf.world._43 = leaf.z;
    if (leaf.y < floorY)
        return false;
    if (leaf.x > centreX + sizeX * 0.5f)
        leaf.x -= sizeX;
    return true;
}

void CLeaves::BuildParticle(IDirect3DDevice3* device, const CLeavesFlake& leaf)
{
    // Fades over the last half unit: 0.25 above the floor gives 0.5, which is alpha 127.
    const float a = leaf.y < floorY + 0.5f ? (leaf.y - floorY) * 2.0f : 1.0f;
    const D3DCOLOR color = AlphaColor(a);
    // Bit 0 picks the column and bit 1 the row: variant 2 starts at u 0, v 0.5.
    const float u0 = static_cast<float>(leaf.variant & 1) * 0.5f;
    const float v0 = static_cast<float>((leaf.variant >> 1) & 1) * 0.5f;
    const float u1 = u0 + 0.5f;
    const float v1 = v0 + 0.5f;
    VertexColorTex square[6] = {
        {-0.06f, 0.0f, -0.06f, color, u0, v1}, {-0.06f, 0.0f, 0.06f, color, u0, v0},
        {0.06f, 0.0f, -0.06f, color, u1, v1},  {0.06f, 0.0f, -0.06f, color, u1, v1},
        {-0.06f, 0.0f, 0.06f, color, u0, v0},  {0.06f, 0.0f, 0.06f, color, u1, v0},
    };
    // SetTransform takes a non-const pointer, hence the copy.
    D3DMATRIX world = leaf.world;
    device->SetTransform(D3DTRANSFORMSTATE_WORLD, &world);
    device->DrawPrimitive(D3DPT_TRIANGLELIST, kVertexColorTexFVF, square, 6, D3DDP_WAIT);
}

void CLeaves::Render(IDirect3DDevice3* device)
{
    SetParticleStates(device);
    for (const CLeavesFlake& leaf : particles)
        BuildParticle(device, leaf);
}
