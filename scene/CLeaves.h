// Falling leaves: in the upper half of the emitter box a leaf rocks on a spline through random
// swing angles and glides down its own slope with the wind; in the lower half it lies flat on the
// water and fades out just above the floor. One draw per leaf, from a quarter of the texture.
#pragma once

#include <scene/CParticles.h>

struct CLeavesFlake {
    float x, y, z;
    float swing[4];   // the spline's control angles k0 .. k3, in degrees
    float swingTime;  // 0 .. 1 between k1 and k2
    D3DMATRIX world;
    std::int32_t variant;  // which quarter of the texture, 0 .. 3
};

class CLeaves final : public CParticles<CLeavesFlake> {
public:
    CLeaves(float rate, const D3DVECTOR* direction, float speed, float centreX, float centreZ, float sizeX,
            float sizeZ, float topY, float floorY);

    bool UpdateParticle(CLeavesFlake& leaf, double ms) override;
    void BuildParticle(IDirect3DDevice3* device, const CLeavesFlake& leaf) override;
    void InitParticle(CLeavesFlake& leaf) override;

    // Sets the particle states and draws every leaf; the last leaf's world transform stays set.
    void Render(IDirect3DDevice3* device);

    // One swing: the next control angle swings back from the last by 45 to 404 degrees.
    static void SwingStep(CLeavesFlake& leaf);
    // The Catmull-Rom spline through k0 .. k3 at t (k1 at 0, k2 at 1).
    static float SwingAngle(const float k[4], float t);
};
