/*
 * Synthesises the outdoor ambience of one season by adding layers of filtered noise, chirps and
 * clicks to one stereo buffer, then putting a light reverb over the sum. SeasonLoop seeds a single
 * random generator and hands it to each layer in turn, so adding, removing or reordering a layer
 * changes the random draws of those after it. The noise layers start from Bed, which spans the
 * full loop, while short events start at random frames and may run past its end.
 */
#include <assetgen/sounds/SeasonLoops.h>

#include <assetgen/sounds/BirdCalls.h>
#include <assetgen/sounds/Reverb.h>

namespace assetgen {
namespace {

// AddInsects repeats this length as 24.0f seconds, so the two have to change together.
constexpr std::size_t kLoopFrames = 24 * kRate;

// Band-limited noise shaped by a slowly changing level.
std::vector<float> Bed(Rng& rng, float lowHz, float highHz, float changeSeconds, float depth)
{
    std::vector<float> n = WhiteNoise(kLoopFrames, rng);
    Biquad hp = Biquad::HighPass(lowHz, 0.7f), lp = Biquad::LowPass(highHz, 0.7f);
    CircularFilter(n, [&](float x) { return lp.Run(hp.Run(x)); });
    const std::vector<float> level = SlowLevel(kLoopFrames, changeSeconds, rng);
    // A level of 0 leaves 1 - depth of the noise and a level of 1 leaves all of it: at depth 0.85
    // the quietest moments keep 0.15.
    for (std::size_t i = 0; i < n.size(); ++i)
        n[i] *= 1 - depth + depth * level[i];
    return n;
}

// Water lapping at the shore: soft swells of low, gurgling noise at irregular times.
void AddWater(Stereo& out, Rng& rng, float gain)
{
    // Each side gets its own noise and its own swells, so the two differ and the water sounds
    // wide.
    for (int side = 0; side < 2; ++side) {
        std::vector<float> water = Bed(rng, 180, 900, 0.7f, 0.85f);
        std::vector<float> swell(kLoopFrames, 0.0f);
        for (int k = 0; k < 26; ++k) {
            const long at = static_cast<long>(rng.Uniform() * kLoopFrames);
            const long length = static_cast<long>(rng.Uniform(0.5f, 1.3f) * kRate);
            for (long i = 0; i < length; ++i) {
                const float f = float(i) / length;
                // The sine brings the swell to zero at both ends and the decay moves its peak
                // forward, to about 0.38 at 29% of the length. Overlapping swells add up, and the
                // modulo carries one that crosses the end into the start.
                swell[(at + i) % kLoopFrames] += std::sin(3.14159265f * f) * std::exp(-2.5f * f);
            }
        }
        for (std::size_t i = 0; i < water.size(); ++i)
            water[i] *= 0.25f + swell[i];
        AddPanned(out, water, 0, side == 0 ? -0.6f : 0.6f, gain, true);
    }
}

void AddWind(Stereo& out, Rng& rng, float lowHz, float highHz, float gain, float gustiness)
{
    for (int side = 0; side < 2; ++side)
        AddPanned(out, Bed(rng, lowHz, highHz, 3.0f, gustiness), 0, side == 0 ? -0.8f : 0.8f, gain, true);
}

// Short bursts of high rustling (reeds, leaves), each panned somewhere in front.
void AddRustle(Stereo& out, Rng& rng, int bursts, float lowHz, float gain, float crackle)
{
    // All bursts cut their sound from this one bed, each at its own start frame, which saves
    // filtering new noise for every burst.
    const std::vector<float> noise = Bed(rng, lowHz, 5500, 0.3f, 0.5f);
    for (int k = 0; k < bursts; ++k) {
        const long at = static_cast<long>(rng.Uniform() * kLoopFrames);
        const long length = static_cast<long>(rng.Uniform(0.3f, 1.6f) * kRate);
        std::vector<float> burst(length);
        for (long i = 0; i < length; ++i) {
            const float f = float(i) / length;
            // The draw is made for each sample: a crackle of 0.02 makes about one sample in fifty
            // 2 to 5 times louder, heard as dry ticks.
            const float grain = rng.Uniform() < crackle ? rng.Uniform(2.0f, 5.0f) : 1.0f;
            const float env = std::sin(3.14159265f * f);
            burst[i] = noise[(at + i) % kLoopFrames] * env * env * grain;
        }
        AddPanned(out, burst, at, rng.Uniform(-0.9f, 0.9f), gain * rng.Uniform(0.4f, 1.0f), true);
    }
}

// Crickets: groups of fast chirps at a high pitch, two or three insects answering each other.
void AddInsects(Stereo& out, Rng& rng, float gain)
{
    for (int insect = 0; insect < 3; ++insect) {
        const float hz = rng.Uniform(4200, 5200);
        const float pan = rng.Uniform(-0.8f, 0.8f);
        const float period = rng.Uniform(0.55f, 0.9f);
        std::vector<float> song(kLoopFrames, 0.0f);
        // The last of the four pulses starts 0.096 s into the chirp and lasts 0.02 s, so the 0.2 s
        // margin keeps a whole chirp inside the loop. Pulses are 0.032 s apart, which leaves 0.012
        // s of silence between them.
        for (float t = rng.Uniform(0.0f, 0.5f); t + 0.2f < 24.0f; t += period) {
            for (int pulse = 0; pulse < 4; ++pulse) {
                const long at = static_cast<long>((t + pulse * 0.032f) * kRate);
                const long length = static_cast<long>(0.02f * kRate);
                for (long i = 0; i < length; ++i) {
                    const float f = float(i) / length;
                    song[(at + i) % kLoopFrames] += std::sin(3.14159265f * f) * SinCycle(hz * i / kRate);
                }
            }
        }
        AddPanned(out, song, 0, pan, gain, true);
    }
}

// Ice under strain: slow runs of low clicks through a resonance, rising or falling in pitch.
void AddIceCreaks(Stereo& out, Rng& rng, float gain)
{
    for (int k = 0; k < 7; ++k) {
        const long at = static_cast<long>(rng.Uniform() * kLoopFrames);
        const float seconds = rng.Uniform(0.4f, 1.2f);
        const long length = static_cast<long>(seconds * kRate);
        const float rate0 = rng.Uniform(25, 60), rate1 = rng.Uniform(25, 60);
        Biquad body = Biquad::BandPass(rng.Uniform(180, 420), 8);
        OnePole soft = OnePole::LowPass(1200);
        std::vector<float> creak(length);
        float phase = 0;
        for (long i = 0; i < length; ++i) {
            const float f = float(i) / length;
            // The phase adds up the current click rate, and each whole turn gives one click. A
            // creak of one second that goes from 30 to 60 clicks per second averages 45, so it has
            // about 45 clicks.
            phase += (rate0 + (rate1 - rate0) * f) / kRate;
            float click = 0;
            if (phase >= 1) {
                // Taking off 1 instead of resetting to 0 keeps the fraction left over, so that the
                // rate does not drift.
                phase -= 1;
                click = 40; // a narrow resonance passes little of one sample's click
            }
            // The resonance has to run on the silent samples too, as its ringing between the
            // clicks is what is heard.
            creak[i] = soft.Low(body.Run(click)) * std::sin(3.14159265f * f);
        }
        AddPanned(out, creak, at, rng.Uniform(-0.7f, 0.7f), gain, true);
    }
}

void AddBirdsong(Stereo& out, Rng& rng, int chirps, float gain)
{
    for (int k = 0; k < chirps; ++k) {
        const long at = static_cast<long>(rng.Uniform() * kLoopFrames);
        const std::vector<float> chirp = Chirp(rng.Uniform(2600, 5200), rng.Uniform(0.2f, 0.7f), rng);
        AddPanned(out, chirp, at, rng.Uniform(-0.9f, 0.9f), gain * rng.Uniform(0.3f, 1.0f), true);
    }
}

} // namespace

Stereo SeasonLoop(Season season)
{
    // The numeric value of the season is part of the seed, so reordering the enum changes the
    // sound of the loops.
    Rng rng(kContentSeed ^ (0x5EA50Full + static_cast<int>(season)));
    Stereo out(kLoopFrames);
    switch (season) {
    case Season::Spring:
        AddWater(out, rng, 0.5f);
        AddWind(out, rng, 150, 900, 0.25f, 0.6f);
        AddRustle(out, rng, 12, 1800, 0.05f, 0.0f);
        AddBirdsong(out, rng, 34, 0.5f);
        break;
    case Season::Summer:
        AddWater(out, rng, 0.45f);
        AddWind(out, rng, 150, 700, 0.18f, 0.5f);
        AddInsects(out, rng, 0.05f);
        AddBirdsong(out, rng, 8, 0.25f);
        break;
    case Season::Autumn:
        AddWater(out, rng, 0.45f);
        AddWind(out, rng, 80, 1200, 0.5f, 0.9f);
        AddRustle(out, rng, 40, 1200, 0.12f, 0.02f);
        break;
    case Season::Winter:
        AddWind(out, rng, 60, 500, 0.6f, 0.95f);
        AddWind(out, rng, 1500, 5000, 0.03f, 0.9f); // the hiss of cold air over the ice
        {
            // A cold whistle: a narrow band of the wind that rises and falls.
            std::vector<float> whistle = Bed(rng, 700, 1100, 4.0f, 0.95f);
            Biquad narrow = Biquad::BandPass(880, 6);
            CircularFilter(whistle, [&](float x) { return narrow.Run(x); });
            AddPanned(out, whistle, 0, 0.3f, 0.6f, true);
        }
        AddIceCreaks(out, rng, 3.0f);
        break;
    }
    ReverbSettings reverb;
    reverb.wet = 0.15f;
    // The reverb comes after the last layer so that all of them share one space, and runs as a
    // loop so that its tail crosses the seam.
    AddReverb(out, reverb, true);
    return out;
}

} // namespace assetgen
