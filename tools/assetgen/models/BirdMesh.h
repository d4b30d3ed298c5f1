// The skinned triangle mesh of a bird, built from lofts: rings of points swept along a path (body,
// neck, head, bill, tail, wings, feet), each quad coloured by a plumage region and each vertex
// weighted to the bones along its loft.
#pragma once

#include <assetgen/models/BirdMath.h>

#include <array>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace assetgen {

struct SkinVertex {
    Vec3 position;
    Vec3 normal;
    int region = 0;
    std::vector<std::pair<int, float>> weights; // bone, weight; the weights add up to 1
};

struct BirdMesh {
    std::vector<SkinVertex> vertices;
    std::vector<std::array<std::uint32_t, 3>> faces;
};

// One ring of a loft: its centre, its half-width along the loft's side axis, and its half-heights
// above and below the centre.
struct LoftRing {
    Vec3 centre;
    float side = 0;
    float top = 0;
    float bottom = 0;
};

struct Loft {
    std::vector<LoftRing> rings;
    Vec3 sideAxis{1, 0, 0};
    int around = 10;
    // The plumage region of the quad at t (0 first ring .. 1 last ring) and angle phi (0 on top,
    // pi / 2 toward the side axis).
    std::function<int(float t, float phi)> region;
    // Bones along the loft: (t, bone) in ascending t; a vertex between two is weighted linearly.
    std::vector<std::pair<float, int>> bones;
};

void AddLoft(BirdMesh& mesh, const Loft& loft);

// The loft and its mirror image on the other side of the bird (x negated), whose vertices are
// weighted to the other side's bones (otherSide maps a bone to its counterpart).
void AddLoftBothSides(BirdMesh& mesh, const Loft& loft, const std::function<int(int)>& otherSide);

} // namespace assetgen
