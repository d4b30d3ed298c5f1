// Trees painted in screen space: deciduous trees grown from recursive branches, and conifers
// built from drooping tiers. Seasons change only their colours and snow, never their shape,
// because the shape comes from the seed alone.
#pragma once

#include "Canvas.h"

#include <assetgen/common/Rng.h>

#include <cstdint>

namespace assetgen {

// Bark colour and the snow lying on the upper side of the branches (0 none, 1 thick).
struct BranchLook {
    Color bark;
    Color snow{0.93f, 0.95f, 1.0f};
    float snowAmount = 0;
};

// A branch from (x, y) in direction angle (radians, 0 up, positive to the right), of the given
// length and base radius, split depth more times.
void DrawBranches(Canvas& canvas, float x, float y, float angle, float length, float radius, int depth,
                  std::uint64_t seed, const BranchLook& look);

struct ConiferLook {
    Color needles;
    Color trunk;
    float snowAmount = 0;  // frost and snow on the tiers
    float light = 0.5f;    // how strongly the left side is lit
};

// A conifer standing at (x, baseY), of the given height and half width at its foot.
void DrawConifer(Canvas& canvas, float x, float baseY, float height, float halfWidth, const ConiferLook& look,
                 std::uint32_t seed);

} // namespace assetgen
