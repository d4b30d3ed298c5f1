/*
 * Measures and adjusts finished stereo sound in place, either to a loudness or to a peak. Both
 * ways remove each channel's offset first, since an offset would count as level, and then apply
 * one gain to both channels so that the stereo balance holds.
 */
#include <assetgen/sounds/Levels.h>

#include <algorithm>

namespace assetgen {
namespace {

void RemoveMean(std::vector<float>& x)
{
    double sum = 0;
    for (float v : x)
        sum += v;
    const float mean = static_cast<float>(sum / std::max<std::size_t>(1, x.size()));
    for (float& v : x)
        v -= mean;
}

float Peak(const Stereo& s)
{
    float peak = 0;
    for (const auto* channel : {&s.left, &s.right}) {
        for (float v : *channel)
            peak = std::max(peak, std::fabs(v));
    }
    return peak;
}

void Scale(Stereo& s, float gain)
{
    for (auto* channel : {&s.left, &s.right}) {
        for (float& v : *channel)
            v *= gain;
    }
}

} // namespace

float RmsDb(const Stereo& sound)
{
    double sum = 0;
    for (const auto* channel : {&sound.left, &sound.right}) {
        for (float v : *channel)
            sum += double(v) * v;
    }
    // Both channels are pooled into one mean, and the floor makes silence read -200 dB instead of
    // the logarithm of zero.
    const double mean = sum / std::max<std::size_t>(1, 2 * sound.Frames());
    return static_cast<float>(10 * std::log10(std::max(mean, 1e-20)));
}

void FinishLevels(Stereo& sound, float rmsTargetDb, float ceilingDb)
{
    const float ceiling = std::pow(10.0f, ceilingDb / 20);
    const float knee = ceiling * 0.7f;
    // Twice: the soft knee takes a little loudness, which the second pass gives back.
    for (int pass = 0; pass < 2; ++pass) {
        RemoveMean(sound.left);
        RemoveMean(sound.right);
        Scale(sound, std::pow(10.0f, (rmsTargetDb - RmsDb(sound)) / 20));
        for (auto* channel : {&sound.left, &sound.right}) {
            for (float& v : *channel) {
                const float a = std::fabs(v);
                // Samples up to the knee pass unchanged. With a ceiling of 1 the knee is 0.7, and
                // a sample of 1.0 becomes about 0.93. Bending comes last in each pass, so the
                // ceiling takes priority over the exact loudness.
                if (a > knee)
                    v = std::copysign(knee + (ceiling - knee) * std::tanh((a - knee) / (ceiling - knee)), v);
            }
        }
    }
}

void NormalisePeak(Stereo& sound, float peakDb)
{
    RemoveMean(sound.left);
    RemoveMean(sound.right);
    const float peak = Peak(sound);
    // Silence has no peak to scale from and stays as it is.
    if (peak > 0)
        Scale(sound, std::pow(10.0f, peakDb / 20) / peak);
}

} // namespace assetgen
