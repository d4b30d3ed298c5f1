/*
 * Supplies the table sine, panned mixing, filter coefficients and random signals from which sounds
 * are built. The filter factories only compute coefficients; the running state stays in each
 * Biquad, so a copy carries its own history. The random signals take their values from the
 * caller's generator, so the order of calls decides what each one gets.
 */
#include <assetgen/sounds/Dsp.h>

#include <algorithm>
#include <array>

namespace assetgen {
namespace {

constexpr int kTable = 4096;

// The table is built on first use. Its extra last entry closes the cycle and gives the last
// interval a right-hand neighbour to interpolate toward.
const std::array<float, kTable + 1>& SineTable()
{
    static const std::array<float, kTable + 1> table = [] {
        std::array<float, kTable + 1> t{};
        for (int i = 0; i <= kTable; ++i)
            t[i] = static_cast<float>(std::sin(2.0 * 3.14159265358979323846 * i / kTable));
        return t;
    }();
    return table;
}

} // namespace

float SinCycle(float x)
{
    const auto& table = SineTable();
    // Only the fraction of a cycle counts: x of -0.25 becomes 0.75, table position 3072, where the
    // sine is -1.
    float f = (x - std::floor(x)) * kTable;
    const int i = static_cast<int>(f);
    f -= i;
    return table[i] + (table[i + 1] - table[i]) * f;
}

void AddPanned(Stereo& out, const std::vector<float>& mono, long start, float pan, float gain, bool wrap)
{
    // Maps pan -1 .. 1 to 0 .. a quarter turn, so the squared gains sum to gain squared; the
    // centre gives each side about 0.707.
    const float angle = (pan + 1) * 0.25f * 3.14159265f;
    const float gl = std::cos(angle) * gain, gr = std::sin(angle) * gain;
    const long n = static_cast<long>(out.Frames());
    for (std::size_t i = 0; i < mono.size(); ++i) {
        long at = start + static_cast<long>(i);
        // The second modulo brings a negative start into range: with n of 100, -30 becomes 70.
        // Without wrap, frames outside the buffer are dropped.
        if (wrap)
            at = ((at % n) + n) % n;
        else if (at < 0 || at >= n)
            continue;
        out.left[at] += mono[i] * gl;
        out.right[at] += mono[i] * gr;
    }
}

namespace {

// Divides everything by a0 because Biquad::Run has no a0 term.
Biquad Make(float b0, float b1, float b2, float a0, float a1, float a2)
{
    Biquad q;
    q.b0 = b0 / a0;
    q.b1 = b1 / a0;
    q.b2 = b2 / a0;
    q.a1 = a1 / a0;
    q.a2 = a2 / a0;
    return q;
}

} // namespace

// The gain is 1 at hz, and a larger q narrows the band.
Biquad Biquad::BandPass(float hz, float q)
{
    const float w = kTwoPi * hz / kRate, alpha = std::sin(w) / (2 * q), c = std::cos(w);
    return Make(alpha, 0, -alpha, 1 + alpha, -2 * c, 1 - alpha);
}

Biquad Biquad::LowPass(float hz, float q)
{
    const float w = kTwoPi * hz / kRate, alpha = std::sin(w) / (2 * q), c = std::cos(w);
    return Make((1 - c) / 2, 1 - c, (1 - c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}

Biquad Biquad::HighPass(float hz, float q)
{
    const float w = kTwoPi * hz / kRate, alpha = std::sin(w) / (2 * q), c = std::cos(w);
    return Make((1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}

std::vector<float> WhiteNoise(std::size_t frames, Rng& rng)
{
    std::vector<float> n(frames);
    for (float& x : n)
        x = rng.Uniform(-1.0f, 1.0f);
    return n;
}

std::vector<float> SlowLevel(std::size_t frames, float seconds, Rng& rng)
{
    // Random control points spaced evenly round the loop, joined by cosine steps.
    const std::size_t points = std::max<std::size_t>(2, static_cast<std::size_t>(frames / (seconds * kRate)));
    std::vector<float> value(points);
    for (float& v : value)
        v = rng.Uniform();
    std::vector<float> level(frames);
    const double step = double(frames) / points;
    for (std::size_t i = 0; i < frames; ++i) {
        const double at = i / step;
        const std::size_t k = static_cast<std::size_t>(at);
        const float f = static_cast<float>(at - k);
        const float s = 0.5f - 0.5f * std::cos(3.14159265f * f);
        level[i] = value[k % points] + (value[(k + 1) % points] - value[k % points]) * s;
    }
    return level;
}

} // namespace assetgen
