// The generators' random source: a small, fast and fully specified generator (SplitMix64), so
// that the same seed gives the same content on every machine and library version.
#pragma once

#include <cstdint>

namespace assetgen {

class Rng {
public:
    explicit Rng(std::uint64_t seed) : state(seed) {}

    std::uint64_t Next()
    {
        std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // A float in [0, 1).
    float Uniform() { return static_cast<float>(Next() >> 40) * (1.0f / 16777216.0f); }
    // A float in [low, high).
    float Uniform(float low, float high) { return low + (high - low) * Uniform(); }

private:
    std::uint64_t state;
};

// The one seed all content derives from; each generator mixes in a name of its own.
constexpr std::uint64_t kContentSeed = 0x7A1E5EA5ull;

} // namespace assetgen
