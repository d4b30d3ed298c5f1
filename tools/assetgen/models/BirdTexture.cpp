/*
 * Paints the plumage atlas and finds a vertex's place in it, both by one layout: the region picks
 * the cell, 4 to a row, and the height within the cell stands for light, brightest at the top.
 * Changing the layout on one side alone would give vertices the wrong colour or shade.
 */
#include <assetgen/models/BirdTexture.h>

#include <assetgen/common/Rng.h>

#include <algorithm>
#include <cmath>

namespace assetgen {

void AtlasUv(int region, float light, Vec3 position, float& u, float& v)
{
    const int cx = region % 4, cy = region / 4;
    const float drift = std::sin(position.z * 41.0f + position.y * 23.0f) * 0.5f + std::sin(position.x * 57.0f) * 0.3f;
    // The drift is at most 0.8 either way, so x strays no more than 14.4 pixels from the middle of
    // the 64-pixel cell. Region 5 with light 1 gets y = 64 + 6 = 70.
    const float x = cx * kAtlasCell + kAtlasCell * 0.5f + drift * 18.0f;
    const float y = cy * kAtlasCell + 6.0f + (1.0f - std::clamp(light, 0.0f, 1.0f)) * (kAtlasCell - 12.0f);
    u = x / kAtlasSize;
    v = y / kAtlasSize;
}

float LightOf(Vec3 normal)
{
    const Vec3 light = Normalised({0.35f, 1.0f, 0.45f});
    // Maps the cosine from -1 .. 1 to 0 .. 1, so that sides turned away from the light still
    // darken by degrees.
    const float wrap = 0.5f + 0.5f * Dot(Normalised(normal), light);
    return std::pow(wrap, 1.3f);
}

std::vector<std::uint8_t> PaintAtlas(const std::vector<Plumage>& regions, std::uint64_t seed)
{
    // Value noise on a 4-pixel lattice gives the feather grain.
    Rng rng(seed);
    // One point more than the 64 steps, so that pixel 255, between points 63 and 64, still has a
    // right-hand neighbour.
    constexpr int lattice = kAtlasSize / 4 + 1;
    std::vector<float> noise(lattice * lattice);
    for (float& n : noise)
        n = rng.Uniform(-1.0f, 1.0f);
    auto grain = [&](float x, float y) {
        const int ix = static_cast<int>(x / 4), iy = static_cast<int>(y / 4);
        const float fx = x / 4 - ix, fy = y / 4 - iy;
        auto n = [&](int a, int b) { return noise[std::min(b, lattice - 1) * lattice + std::min(a, lattice - 1)]; };
        const float top = n(ix, iy) + (n(ix + 1, iy) - n(ix, iy)) * fx;
        const float bottom = n(ix, iy + 1) + (n(ix + 1, iy + 1) - n(ix, iy + 1)) * fx;
        return top + (bottom - top) * fy;
    };
    std::vector<std::uint8_t> rgba(std::size_t{kAtlasSize} * kAtlasSize * 4);
    for (int y = 0; y < kAtlasSize; ++y) {
        for (int x = 0; x < kAtlasSize; ++x) {
            const int region = (y / kAtlasCell) * 4 + x / kAtlasCell;
            const Plumage p = region < static_cast<int>(regions.size()) ? regions[region] : Plumage{};
            // The same 6-pixel margin as in AtlasUv, so a vertex's light lands on the row painted
            // for it; rows in the margin take the end values.
            const float row = std::clamp((y % kAtlasCell - 6.0f) / (kAtlasCell - 12.0f), 0.0f, 1.0f);
            const float light = 0.42f + 0.58f * (1.0f - row);
            const float bars = p.bars * std::sin(x * 1.3f + std::sin(y * 0.4f) * 1.5f);
            const float shade = light * (1.0f + p.pattern * grain(float(x), float(y)) + bars);
            std::uint8_t* px = &rgba[(std::size_t{static_cast<unsigned>(y)} * kAtlasSize + x) * 4];
            px[0] = static_cast<std::uint8_t>(std::clamp(p.r * shade, 0.0f, 255.0f));
            px[1] = static_cast<std::uint8_t>(std::clamp(p.g * shade, 0.0f, 255.0f));
            px[2] = static_cast<std::uint8_t>(std::clamp(p.b * shade, 0.0f, 255.0f));
            px[3] = 255;
        }
    }
    return rgba;
}

} // namespace assetgen
