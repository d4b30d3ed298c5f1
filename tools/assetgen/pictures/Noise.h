// Deterministic lattice noise: gradient noise, fractal sums of it (fBm) and ridged noise, each
// optionally periodic so that a picture tiles without a seam.
#pragma once

#include <cstdint>

namespace assetgen {

std::uint32_t Hash(int x, int y, std::uint32_t seed);
// A hashed value in [0, 1).
inline float HashUnit(int x, int y, std::uint32_t seed) { return (Hash(x, y, seed) >> 8) * (1.0f / 16777216.0f); }

// Gradient noise in about [-1, 1]; with periodX/periodY above 0 it repeats every that many
// lattice cells.
float Noise(float x, float y, std::uint32_t seed, int periodX = 0, int periodY = 0);

// Sum of octaves of Noise, each at twice the frequency and gain times the amplitude; the result
// is normalised to about [-1, 1]. A period (in cells of the first octave) makes it tile.
float Fbm(float x, float y, std::uint32_t seed, int octaves, float gain = 0.5f, int periodX = 0, int periodY = 0);

// Ridged fractal noise in [0, 1]: sharp crests where the noise crosses zero, as mountain ridges.
float Ridged(float x, float y, std::uint32_t seed, int octaves, float gain = 0.5f);

// One-dimensional fractal noise in about [-1, 1], for skylines and shore lines.
float Fbm1(float x, std::uint32_t seed, int octaves, float gain = 0.5f);

} // namespace assetgen
