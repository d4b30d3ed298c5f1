// The particle container that snow and falling leaves share: the live particles, the emitter
// box they start in and die below, the wind that drifts them, and emission at a rate per
// second. The kinds give the moving, building and starting of one particle.
#pragma once

#include <framework/Vertices.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

template <class T>
class CParticles {
public:
    static constexpr int kBatchTriangles = 1000;

    // Moves one particle by ms milliseconds; false when it dies.
    virtual bool UpdateParticle(T& particle, double ms) = 0;
    // Produces the particle's triangles (into the batch, or drawn at once).
    virtual void BuildParticle(IDirect3DDevice3* device, const T& particle) = 0;
    // Gives a new particle its start values.
    virtual void InitParticle(T& particle) = 0;

    // One step: moves the particles and removes the dead ones (the rest keep their order),
    // then emits what the rate has earned since the last emission.
    void Update(double ms)
    {
        std::size_t kept = 0;
        for (std::size_t i = 0; i < particles.size(); ++i) {
            if (UpdateParticle(particles[i], ms)) {
                if (kept != i)
                    particles[kept] = particles[i];
                ++kept;
            }
        }
        particles.resize(kept);

        emitTime += ms;
        // A rate of 0 gives an infinite interval: nothing is emitted and the time keeps growing.
        const double interval = 1000.0 / rate;
        if (emitTime > interval) {
            do {
                T particle{};
                InitParticle(particle);
                particles.push_back(particle);
                emitTime -= interval;
            } while (emitTime > interval);
        }
    }

    // A uniformly random integer 0 .. 999: one of the emitter box's 1,000 steps per axis.
    static int RandomStep() { return std::rand() % 1000; }
    // A random place on the box's x and z axes, drawn in that order.
    float RandomX() const { return RandomStep() * sizeX * 0.001f + centreX - sizeX * 0.5f; }
    float RandomZ() const { return RandomStep() * sizeZ * 0.001f + centreZ - sizeZ * 0.5f; }

    std::vector<T> particles;  // oldest first
    float rate;                // particles per second
    double emitTime = 0.0;     // milliseconds toward the next emission
    float centreX, centreZ;
    float sizeX, sizeZ;
    float topY;    // where particles start
    float floorY;  // below which they die
    float speed;   // wind, units per second
    D3DVECTOR direction;
    std::unique_ptr<VertexColorTex[]> batch;  // kBatchTriangles triangles of 3 vertices
    std::int32_t batchCount = 0;              // triangles in the batch

protected:
    CParticles(float rate, const D3DVECTOR* direction, float speed, float centreX, float centreZ, float sizeX,
               float sizeZ, float topY, float floorY)
        : rate(rate), centreX(centreX), centreZ(centreZ), sizeX(sizeX), sizeZ(sizeZ), topY(topY), floorY(floorY),
          speed(speed), direction(*direction), batch(new VertexColorTex[kBatchTriangles * 3])
    {
    }
    ~CParticles() = default;

    // The states both effects draw with, set directly on the device; the Z test is the caller's.
    static void SetParticleStates(IDirect3DDevice3* device)
    {
        device->SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, TRUE);
        device->SetRenderState(D3DRENDERSTATE_SRCBLEND, D3DBLEND_SRCALPHA);
        device->SetRenderState(D3DRENDERSTATE_DESTBLEND, D3DBLEND_INVSRCALPHA);
        device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
        device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
        device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
        device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
        device->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
        device->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
        device->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
        device->SetRenderState(D3DRENDERSTATE_CULLMODE, D3DCULL_NONE);
        device->SetRenderState(D3DRENDERSTATE_ZWRITEENABLE, FALSE);
    }
};
