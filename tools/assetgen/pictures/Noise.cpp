/*
 * Turns lattice points into repeatable pseudo-random gradients and blends them into smooth noise.
 * Hash chooses a direction for each cell corner, Noise interpolates the four corners around a
 * point, and Fbm and Ridged sum octaves of that. No state is kept, so a value depends on its
 * arguments alone and pixels can be computed in whatever order.
 */
#include "Noise.h"

#include <cmath>

namespace assetgen {

std::uint32_t Hash(int x, int y, std::uint32_t seed)
{
    // The casts make negative coordinates wrap in unsigned arithmetic, where overflow is well
    // defined.
    std::uint32_t h = static_cast<std::uint32_t>(x) * 0x8DA6B343u ^ static_cast<std::uint32_t>(y) * 0xD8163841u ^
                      seed * 0xCB1AB31Fu;
    // A product carries bits only upward, so each shift brings high bits down before the next one.
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return h;
}

namespace {

// Sixteen unit gradients around the circle.
constexpr float kGradients[16][2] = {
    {1.0f, 0.0f},        {0.92388f, 0.38268f},   {0.70711f, 0.70711f},   {0.38268f, 0.92388f},
    {0.0f, 1.0f},        {-0.38268f, 0.92388f},  {-0.70711f, 0.70711f},  {-0.92388f, 0.38268f},
    {-1.0f, 0.0f},       {-0.92388f, -0.38268f}, {-0.70711f, -0.70711f}, {-0.38268f, -0.92388f},
    {0.0f, -1.0f},       {0.38268f, -0.92388f},  {0.70711f, -0.70711f},  {0.92388f, -0.38268f},
};

// The remainder of a negative number is negative in C++, hence the second addition: with period 4,
// -1 stays -1, then becomes 3.
inline int Wrap(int v, int period) { return period > 0 ? ((v % period) + period) % period : v; }

inline float Corner(int ix, int iy, float dx, float dy, std::uint32_t seed)
{
    // The top four bits give 0 to 15, exactly the rows of the table.
    const float* g = kGradients[Hash(ix, iy, seed) >> 28];
    return g[0] * dx + g[1] * dy;
}

// Slope and curvature are zero at 0 and 1, so no crease shows where cells meet.
inline float Fade(float t) { return t * t * t * (t * (t * 6 - 15) + 10); }

} // namespace

float Noise(float x, float y, std::uint32_t seed, int periodX, int periodY)
{
    const float fx = std::floor(x), fy = std::floor(y);
    const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
    const float dx = x - fx, dy = y - fy;
    const int x0 = Wrap(ix, periodX), x1 = Wrap(ix + 1, periodX);
    const int y0 = Wrap(iy, periodY), y1 = Wrap(iy + 1, periodY);
    const float a = Corner(x0, y0, dx, dy, seed);
    const float b = Corner(x1, y0, dx - 1, dy, seed);
    const float c = Corner(x0, y1, dx, dy - 1, seed);
    const float d = Corner(x1, y1, dx - 1, dy - 1, seed);
    const float u = Fade(dx), v = Fade(dy);
    // With unit gradients the blend peaks near 0.707, which 1.41 stretches to about 1.
    return 1.41f * (a + (b - a) * u + (c - a + (a - b + d - c) * u) * v);
}

float Fbm(float x, float y, std::uint32_t seed, int octaves, float gain, int periodX, int periodY)
{
    float sum = 0, amplitude = 1, total = 0;
    for (int i = 0; i < octaves; ++i) {
        sum += amplitude * Noise(x, y, seed + static_cast<std::uint32_t>(i) * 101u, periodX, periodY);
        total += amplitude;
        amplitude *= gain;
        x *= 2, y *= 2;
        // The period doubles with the coordinates, so each octave repeats over the same distance;
        // 0 stays 0, meaning no period.
        periodX *= 2, periodY *= 2;
    }
    return sum / total;
}

float Ridged(float x, float y, std::uint32_t seed, int octaves, float gain)
{
    float sum = 0, amplitude = 1, total = 0, weight = 1;
    for (int i = 0; i < octaves; ++i) {
        float n = 1 - std::fabs(Noise(x, y, seed + static_cast<std::uint32_t>(i) * 131u));
        n *= n;
        sum += amplitude * n * weight;
        // Fine detail gathers on crests: n = 0.2 lets the next octave through at 0.3, and from
        // about 0.67 it counts in full.
        weight = std::fmin(1.0f, n * 1.5f);
        total += amplitude;
        amplitude *= gain;
        x *= 2, y *= 2;
    }
    return sum / total;
}

float Fbm1(float x, std::uint32_t seed, int octaves, float gain) { return Fbm(x, 0.37f, seed, octaves, gain); }

} // namespace assetgen
