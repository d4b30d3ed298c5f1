#include "Clouds.h"

#include "Noise.h"

#include <cmath>

namespace assetgen {
namespace {

struct CloudLook {
    int cells;        // noise cells across the tile at the first octave
    float cover;      // how much of the sky they fill
    float softness;
    float stretch;    // wider than tall
    Color lit, shadow;
    float opacity;
};

CloudLook LookOf(Season season)
{
    switch (season) {
    case kSummer:
        return {4, 0.42f, 0.22f, 2, Rgb(255, 255, 252), Rgb(150, 164, 190), 0.95f};
    case kSpring:
        return {5, 0.5f, 0.3f, 2, Rgb(252, 252, 250), Rgb(168, 178, 196), 0.85f};
    case kAutumn:
        return {3, 0.72f, 0.4f, 2, Rgb(214, 208, 202), Rgb(112, 112, 120), 0.9f};
    case kWinter:
        return {3, 0.6f, 0.45f, 4, Rgb(236, 238, 244), Rgb(160, 168, 184), 0.75f};
    }
    return {};
}

constexpr int kSize = 512;

} // namespace

Picture PaintClouds(const std::string& path, Season season, std::uint32_t seed)
{
    const CloudLook look = LookOf(season);
    const int cx = look.cells * static_cast<int>(look.stretch), cy = look.cells;
    // The density over one period of the noise, so the picture's edges meet themselves.
    auto density = [&](float u, float v) {
        const float n = Fbm(u * cx, v * cy, seed, 6, 0.5f, cx, cy);
        return SmoothStep(1 - look.cover - look.softness, 1 - look.cover + look.softness, n * 0.5f + 0.5f);
    };
    Canvas clouds(kSize, kSize, {0, 0, 1, 1});
    clouds.Fill([&](float u, float v, float* out) {
        const float d = density(u, v);
        // Lit from the upper left: thicker cloud toward the light shades this point.
        const float toward = density(u - 0.012f, v - 0.02f);
        const float shade = Clamp01(0.62f + 1.6f * (d - toward) + 0.25f * (1 - d));
        const Color c = Mix(look.shadow, look.lit, shade);
        out[0] = c.r, out[1] = c.g, out[2] = c.b;
        out[3] = Clamp01(d * look.opacity);
    });
    return {path, Picture::kDds, kSize, kSize, clouds.ToBytes(0, seed), 1.0f};
}

} // namespace assetgen
