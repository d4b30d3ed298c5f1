// The rings that rain drops leave on the water: each grows from a point to a flat square of
// side 1.6 in 750 ms while it fades out, drawn additively with the ring texture.
#pragma once

#include <platform/d3d.h>

#include <vector>

struct WaterRing {
    D3DVECTOR position;  // where the drop hit
    double age;          // milliseconds since it appeared
};

class CWaterRings {
public:
    static constexpr double kLifeMs = 750.0;

    void Add(const D3DVECTOR* position);
    // Ages every ring and removes those now older than kLifeMs.
    void Update(double ms);
    // Draws the rings; the caller has set the ring texture and passes the shower's alpha.
    void Render(IDirect3DDevice3* device, float alpha);

    std::vector<WaterRing> rings;  // oldest first
};
