// The plumage texture of a bird: an atlas of 4 x 4 cells of 64 pixels, one per plumage region,
// each shaded from lit (top) to shadowed (bottom), so that a vertex's texture coordinates give
// both its colour and its baked light. Written as a 32-bit DDS file with its whole mip chain.
#pragma once

#include <assetgen/models/BirdMath.h>

#include <cstdint>
#include <string>
#include <vector>

namespace assetgen {

constexpr int kAtlasSize = 256;
constexpr int kAtlasCell = 64;
constexpr int kRegionCount = 16;

struct Plumage {
    std::uint8_t r = 128, g = 128, b = 128;
    float pattern = 0.08f; // strength of the feather noise
    float bars = 0;        // strength of fine bars across the cell (vermiculation, scallops)
};

// The texture coordinates of a vertex of the region with the light value (0 dark .. 1 lit);
// position gives a gentle drift across the cell, so neighbouring quads show different feathers.
void AtlasUv(int region, float light, Vec3 position, float& u, float& v);

// The light value of a rest-pose normal in the bird's space (light from above, ahead and aside).
float LightOf(Vec3 normal);

// The atlas pixels (RGBA, rows from the top) of the regions' plumage.
std::vector<std::uint8_t> PaintAtlas(const std::vector<Plumage>& regions, std::uint64_t seed);

} // namespace assetgen
