/*
 * Renders single notes by adding up sine harmonics, sample by sample, under an envelope that
 * starts from zero. Pluck and Tine let each harmonic decay at its own speed by multiplying its
 * level by a fixed factor per sample, while Pad holds its levels and shapes the sum. The functions
 * share no state; Pluck alone draws random numbers, so its calls advance the caller's generator.
 */
#include <assetgen/sounds/Voices.h>

namespace assetgen {

// Note 69 is A at 440 Hz and twelve steps double it: 81 gives 880 Hz and 57 gives 220 Hz.
float NoteHz(int midi) { return 440.0f * std::pow(2.0f, (midi - 69) / 12.0f); }

std::vector<float> Pluck(float hz, float seconds, float brightness, Rng& rng)
{
    // Harmonics that die away faster the higher they are, slightly stretched like a real
    // string's, and a few milliseconds of soft noise for the touch of the finger.
    const std::size_t frames = static_cast<std::size_t>(seconds * kRate);
    std::vector<float> out(frames);
    constexpr int kHarmonics = 10;
    float level[kHarmonics], fall[kHarmonics], ratio[kHarmonics];
    for (int k = 0; k < kHarmonics; ++k) {
        const int n = k + 1;
        ratio[k] = n * (1 + 0.0004f * n * n);
        // Harmonics above 15 kHz are muted so that they cannot fold back as false low tones.
        // Brightness sets how steeply the rest fall off: the exponent is -1.1 at 1 and -2.5 at 0.
        level[k] = hz * ratio[k] > 15000 ? 0 : std::pow(float(n), -1.1f - 1.4f * (1 - brightness)) * (n == 1 ? 1.0f : 0.8f);
        // The first harmonic falls at a rate of 2 per second and the tenth at 10.1, so they drop
        // to 37% after 0.5 s and about 0.1 s.
        fall[k] = std::exp(-(1.1f + 0.9f * n) / kRate);
    }
    OnePole touch = OnePole::LowPass(1500 + 2000 * brightness);
    const std::size_t touchFrames = kRate / 200;
    for (std::size_t i = 0; i < frames; ++i) {
        const float t = float(i) / kRate;
        float v = 0;
        for (int k = 0; k < kHarmonics; ++k) {
            v += level[k] * SinCycle(hz * ratio[k] * t);
            level[k] *= fall[k];
        }
        if (i < touchFrames)
            v += 0.15f * touch.Low(rng.Uniform(-1.0f, 1.0f)) * (1 - float(i) / touchFrames);
        const float attack = std::min(1.0f, t / 0.003f);
        // The last 3000 frames ramp down so that a note cut off while still ringing ends without a
        // click. Adding to i avoids the unsigned wrap that frames - 3000 would give for a shorter
        // note.
        const float fade = i + 3000 > frames ? (frames - i) / 3000.0f : 1.0f;
        out[i] = v * attack * fade * 0.5f;
    }
    return out;
}

std::vector<float> Tine(float hz, float seconds)
{
    const std::size_t frames = static_cast<std::size_t>(seconds * kRate);
    std::vector<float> out(frames);
    const float ratios[] = {1.0f, 2.0f, 3.0f, 4.02f, 7.1f};
    const float decays[] = {0.9f, 1.6f, 2.6f, 3.5f, 9.0f};
    float levels[] = {1.0f, 0.38f, 0.12f, 0.06f, 0.04f};
    float fall[5];
    for (int k = 0; k < 5; ++k) {
        fall[k] = std::exp(-decays[k] / kRate);
        if (hz * ratios[k] > 16000)
            levels[k] = 0;
    }
    for (std::size_t i = 0; i < frames; ++i) {
        const float t = float(i) / kRate;
        float v = 0;
        for (int k = 0; k < 5; ++k) {
            v += levels[k] * SinCycle(hz * ratios[k] * t);
            levels[k] *= fall[k];
        }
        const float attack = std::min(1.0f, t / 0.004f);
        const float fade = i + 3000 > frames ? (frames - i) / 3000.0f : 1.0f;
        out[i] = v * attack * fade * 0.6f;
    }
    return out;
}

std::vector<float> Pad(float hz, float seconds, float release, float detuneCents)
{
    const std::size_t frames = static_cast<std::size_t>((seconds + release) * kRate);
    std::vector<float> out(frames);
    // A cent is 1/1200 of an octave. With 6 cents the two voices of a 440 Hz note lie about 3 Hz
    // apart, which is heard as a slow beating.
    const float detune = std::pow(2.0f, detuneCents / 1200.0f);
    constexpr float kAttack = 1.4f;
    for (std::size_t i = 0; i < frames; ++i) {
        const float t = float(i) / kRate;
        float v = 0;
        for (int k = 1; k <= 7; ++k) {
            const float level = std::exp(-0.55f * k) / k;
            v += level * (SinCycle(hz * k * detune * t) + SinCycle(hz * k / detune * t + 0.31f * k));
        }
        float env = std::min(1.0f, t / kAttack);
        // Smooths the straight attack so that it starts and ends with no slope; halfway, at 0.7 s,
        // it is still 0.5.
        env = env * env * (3 - 2 * env);
        if (t > seconds)
            env *= std::max(0.0f, 1 - (t - seconds) / release);
        const float breathe = 1 + 0.12f * SinCycle(0.23f * t);
        out[i] = v * env * breathe * 0.5f;
    }
    return out;
}

} // namespace assetgen
