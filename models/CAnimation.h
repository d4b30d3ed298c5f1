// The keys of one animated frame and their sampling.
#pragma once

#include "models/CGrowArray.h"

#include <platform/d3dtypes.h>
#include <platform/d3dx.h>

#include <string>

// Times are float ticks, 4800 to the second.
struct CAnimVectorKey {
    float time;
    float x, y, z;
};

// A rotation in the layout of D3DXQUATERNION.
struct CAnimQuatKey {
    float time;
    float x, y, z, w;
};

class CAnimation {
public:
    CAnimation(const std::string& frameName, const CAnimVectorKey* scale, std::uint32_t scaleCount,
               const CAnimQuatKey* rotation, std::uint32_t rotationCount, const CAnimVectorKey* position,
               std::uint32_t positionCount);

    // The rotation ((0, 0, 0, 1) without rotation keys) and position ((0, 0, 0) without
    // position keys) at time ticks; each key array repeats with its own last key time.
    int Sample(float time, D3DXQUATERNION* rotation, D3DVECTOR* position) const;

    CGrowArray<CAnimVectorKey> scaleKeys; // kept and counted in length, never sampled
    CGrowArray<CAnimQuatKey> rotationKeys;
    CGrowArray<CAnimVectorKey> positionKeys;
    float length = 0; // the largest last key time of the three arrays
    std::string frameName;
};
