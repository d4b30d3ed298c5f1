// The building blocks of the sound synthesis: stereo buffers at 44.1 kHz, a sine table, noise,
// and one-pole and biquad filters. Looping sounds are built on a circle: an event placed near the
// end wraps round to the start, and a filter is run twice round the circle so that its state
// where the loop joins is the state it would have in an endless stream.
#pragma once

#include <assetgen/common/Rng.h>

#include <cmath>
#include <cstddef>
#include <vector>

namespace assetgen {

constexpr int kRate = 44100;
constexpr float kTwoPi = 6.28318530718f;

struct Stereo {
    std::vector<float> left, right;
    explicit Stereo(std::size_t frames = 0) : left(frames, 0.0f), right(frames, 0.0f) {}
    std::size_t Frames() const { return left.size(); }
};

// sin(2 pi x) for any x, from a table.
float SinCycle(float x);

// Adds mono into the stereo buffer at frame start with a constant-power pan (-1 left .. 1 right);
// with wrap, frames past the end continue at the start.
void AddPanned(Stereo& out, const std::vector<float>& mono, long start, float pan, float gain, bool wrap);

struct OnePole {
    float a = 0, state = 0;
    static OnePole LowPass(float hz) { return {1.0f - std::exp(-kTwoPi * hz / kRate), 0}; }
    float Low(float x) { return state += a * (x - state); }
    float High(float x) { return x - Low(x); }
};

// An RBJ biquad.
struct Biquad {
    float b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    float x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    static Biquad BandPass(float hz, float q);
    static Biquad LowPass(float hz, float q);
    static Biquad HighPass(float hz, float q);
    float Run(float x)
    {
        const float y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
};

// Runs filter over the samples in place as if they repeated forever.
template <typename Filter>
void CircularFilter(std::vector<float>& samples, Filter filter)
{
    for (float x : samples)
        filter(x);
    for (float& x : samples)
        x = filter(x);
}

// White noise in [-1, 1).
std::vector<float> WhiteNoise(std::size_t frames, Rng& rng);

// A smooth random level between 0 and 1 that changes over about seconds, looping over frames.
std::vector<float> SlowLevel(std::size_t frames, float seconds, Rng& rng);

} // namespace assetgen
