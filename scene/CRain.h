// Rain: a fixed number of drops falling through a box and starting again at its top; a drop
// that reaches the floor reports the spot to the water rings when there are any. Each drop is
// two crossed thin triangles, drawn in white at a quarter of the shower's alpha.
#pragma once

#include <scene/CWaterRings.h>

#include <vector>

// The drop's shape: two crossed triangles of half-width 0.02 and length 1.
extern const D3DVECTOR RainDropTemplate[6];

class CRain {
public:
    // count drops at random places spread over the whole height of the box.
    CRain(int count, float speed, float centreX, float centreZ, float sizeX, float sizeZ, float topY, float floorY);

    // Moves every drop by speed x ms; rings may be null.
    void Update(double ms, CWaterRings* rings);
    // alpha 0 .. 1 is the shower's strength.
    void Render(IDirect3DDevice3* device, float alpha);

    float centreX, centreZ;
    float sizeX, sizeZ;
    float topY;
    float floorY;
    float speed;  // units per millisecond
    std::vector<D3DVECTOR> drops;

private:
    void PlaceDrop(D3DVECTOR& drop) const;
};
