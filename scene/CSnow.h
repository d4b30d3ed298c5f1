// Snow: flakes that fall at one unit per second from the top of the emitter box, drift with the
// wind, fade toward the far side of the box and are drawn as small squares in batches.
#pragma once

#include <scene/CParticles.h>

struct CSnowFlake {
    float x, y, z;
};

class CSnow final : public CParticles<CSnowFlake> {
public:
    CSnow(float rate, const D3DVECTOR* direction, float speed, float centreX, float centreZ, float sizeX, float sizeZ,
          float topY, float floorY);

    bool UpdateParticle(CSnowFlake& flake, double ms) override;
    void BuildParticle(IDirect3DDevice3* device, const CSnowFlake& flake) override;
    void InitParticle(CSnowFlake& flake) override;

    // Sets the particle states and draws every flake; the caller has set the texture and the
    // transforms. The result of drawing what the last full batch left (0 when nothing was).
    HRESULT Render(IDirect3DDevice3* device);

    // A full batch is drawn when it holds this many triangles (499 flakes).
    static constexpr int kFlushTriangles = 998;

private:
    HRESULT DrawBatch(IDirect3DDevice3* device);
};
