#include <assetgen/sounds/BirdCalls.h>

#include <assetgen/sounds/Reverb.h>

namespace assetgen {
namespace {

// A tone gliding from hz0 to hz1 with a smooth envelope; vibrato in cycles per second.
void AddGlide(std::vector<float>& out, float start, float seconds, float hz0, float hz1, float level, float vibrato)
{
    const long first = static_cast<long>(start * kRate);
    const long count = static_cast<long>(seconds * kRate);
    float phase = 0;
    for (long i = 0; i < count && first + i < static_cast<long>(out.size()); ++i) {
        const float f = float(i) / count;
        const float hz = hz0 + (hz1 - hz0) * f + (vibrato > 0 ? hz0 * 0.03f * SinCycle(vibrato * i / float(kRate)) : 0);
        phase += hz / kRate;
        const float env = std::sin(3.14159265f * f);
        out[first + i] += level * env * env * (SinCycle(phase) + 0.15f * SinCycle(2 * phase));
    }
}

// A buzzy voice (a falling pulse train through two formants), for quacks and honks.
void AddNasal(std::vector<float>& out, float start, float seconds, float hz0, float hz1, float f1, float f2, float level)
{
    const long first = static_cast<long>(start * kRate);
    const long count = static_cast<long>(seconds * kRate);
    Biquad a = Biquad::BandPass(f1, 4), b = Biquad::BandPass(f2, 5);
    float phase = 0;
    for (long i = 0; i < count && first + i < static_cast<long>(out.size()); ++i) {
        const float f = float(i) / count;
        phase += (hz0 + (hz1 - hz0) * f) / kRate;
        phase -= std::floor(phase);
        const float pulse = phase < 0.18f ? 1.0f - phase / 0.09f : 0.0f;
        const float env = std::min(1.0f, f / 0.08f) * std::pow(1 - f, 1.5f);
        out[first + i] += level * env * (a.Run(pulse) * 1.0f + b.Run(pulse) * 0.7f);
    }
}

} // namespace

std::vector<float> Chirp(float hz, float seconds, Rng& rng)
{
    std::vector<float> out(static_cast<std::size_t>(seconds * kRate) + 1);
    const int notes = 2 + static_cast<int>(rng.Next() % 4);
    const float each = seconds / notes;
    for (int k = 0; k < notes; ++k) {
        const float h = hz * rng.Uniform(0.85f, 1.2f);
        AddGlide(out, k * each, each * 0.7f, h, h * rng.Uniform(0.7f, 1.3f), 0.5f, 0);
    }
    return out;
}

Stereo BirdCall(int number)
{
    std::vector<float> mono(static_cast<std::size_t>(3.0f * kRate));
    float pan = 0;
    switch (number) {
    case 1: // a falling trill ending in a flourish
        for (int k = 0; k < 14; ++k) {
            const float hz = 5200 - k * 150;
            AddGlide(mono, 0.1f + k * 0.075f, 0.055f, hz, hz * 0.8f, 0.6f, 0);
        }
        AddGlide(mono, 1.2f, 0.12f, 3200, 4600, 0.7f, 0);
        AddGlide(mono, 1.34f, 0.22f, 4600, 2600, 0.7f, 0);
        pan = -0.3f;
        break;
    case 2: // a fluted whistle: a few clear notes that rise and fall
        AddGlide(mono, 0.1f, 0.32f, 1900, 2300, 0.8f, 6);
        AddGlide(mono, 0.48f, 0.22f, 2600, 2450, 0.7f, 0);
        AddGlide(mono, 0.76f, 0.4f, 2100, 1750, 0.8f, 7);
        AddGlide(mono, 1.25f, 0.16f, 3300, 3600, 0.5f, 0);
        AddGlide(mono, 1.45f, 0.3f, 2900, 2200, 0.6f, 5);
        pan = 0.35f;
        break;
    case 3: // a mallard's run of quacks, each a little shorter and lower
        for (int k = 0; k < 5; ++k)
            AddNasal(mono, 0.1f + k * 0.36f - k * k * 0.01f, 0.26f - 0.02f * k, 300 - 10 * k, 230 - 10 * k, 1000, 1900, 1.0f);
        pan = -0.15f;
        break;
    default: // a goose's honks, a pair then a single
        AddNasal(mono, 0.1f, 0.3f, 420, 380, 750, 1600, 1.0f);
        AddNasal(mono, 0.5f, 0.28f, 440, 400, 780, 1650, 1.0f);
        AddNasal(mono, 1.1f, 0.4f, 400, 340, 720, 1500, 1.0f);
        pan = 0.2f;
        break;
    }
    Stereo out(mono.size());
    AddPanned(out, mono, 0, pan, 1.0f, false);
    ReverbSettings reverb;
    reverb.room = 0.7f;
    reverb.wet = 0.2f;
    AddReverb(out, reverb, false);
    // The last tenth of a second fades to silence, whatever the reverb left.
    const std::size_t fade = kRate / 10;
    for (std::size_t i = 0; i < fade; ++i) {
        const float g = float(i) / fade;
        out.left[out.Frames() - 1 - i] *= g;
        out.right[out.Frames() - 1 - i] *= g;
    }
    return out;
}

} // namespace assetgen
