// One bone of a skinned mesh: the frame that moves it and the vertices it moves, with weights.
#pragma once

#include <platform/d3dtypes.h>

#include <cstdint>
#include <string>
#include <vector>

struct CD3DBone {
    explicit CD3DBone(std::uint32_t count) : weightCount(count), vertexIndices(count), weights(count) {}

    std::string boneName; // the name of the frame that moves the bone
    std::uint32_t weightCount;
    std::vector<std::uint32_t> vertexIndices; // vertices of the mesh's geometry
    std::vector<float> weights;
    D3DMATRIX offsetMatrix{};
    D3DMATRIX skinMatrix{};              // offsetMatrix x the frame's matrix, made by every pass
    const D3DMATRIX* frameMatrix = nullptr; // the combined matrix of the bone's frame, once bound
};

// One weighted influence on a vertex.
struct CD3DInfluence {
    float weight;
    const D3DMATRIX* skinMatrix;
};
