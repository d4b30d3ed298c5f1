// Mixes 32 playing buffers (the formats the saver plays: 44,100 Hz stereo music and loops,
// 22,050 Hz mono and 48,000 Hz stereo calls) for 60 seconds of sound and reports the mixed
// seconds per CPU second.
#include "../platform/dsound/mixer.h"
#include "../platform/dsound/volume_law.h"
#include "BenchFigure.h"

#include <cstdio>
#include <cstring>
#include <ctime>
#include <random>

namespace {

// Builds a voice of random 16-bit noise with its own sample data. The buffer holds frames *
// channels * 2 bytes: 5 seconds of 44,100 Hz stereo is 220,500 frames, or 882,000 bytes.
std::shared_ptr<dsound::Voice> MakeVoice(DWORD rate, WORD channels, DWORD seconds, std::mt19937& random)
{
    auto voice = std::make_shared<dsound::Voice>();
    const DWORD frames = rate * seconds;
    voice->samples = std::make_shared<dsound::SampleData>(frames * channels * 2);
    std::uniform_int_distribution<int> sample(-12000, 12000);
    for (DWORD i = 0; i < voice->samples->Size(); i += 2) {
        const auto s = static_cast<std::int16_t>(sample(random));
        std::memcpy(voice->samples->Bytes() + i, &s, 2);
    }
    voice->format = {channels, 16, rate, static_cast<WORD>(channels * 2)};
    voice->frames = frames;
    voice->frequency = rate;
    voice->playing = true;
    // The sounds last 3 or 5 seconds and the run about 60, so without looping the voices would run
    // out and the load would fall.
    voice->looping = true;
    // The cast to LONG comes before the subtraction, since unsigned arithmetic would wrap below
    // zero. Pan spans -2000 to 1999, and volume below 0 to -2999.
    const dsound::StereoGain pan = dsound::GainFromPan(static_cast<LONG>(random() % 4000) - 2000);
    const float volume = dsound::GainFromVolume(-static_cast<LONG>(random() % 3000));
    voice->gainLeft = volume * pan.left;
    voice->gainRight = volume * pan.right;
    return voice;
}

double CpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + t.tv_nsec * 1e-9;
}

} // namespace

int main()
{
    constexpr DWORD kDeviceRate = 44100;
    constexpr std::uint32_t kPeriod = 1024;
    constexpr double kSeconds = 60.0;

    // The fixed seed repeats the same load each run. All voices draw from this one generator, so
    // changing one voice alters those made after it.
    std::mt19937 random(7);
    dsound::Mixer mixer(kDeviceRate);
    for (int i = 0; i < 32; ++i) {
        if (i < 16)
            mixer.Add(MakeVoice(44100, 2, 5, random));
        else if (i < 24)
            mixer.Add(MakeVoice(22050, 1, 3, random));
        else
            mixer.Add(MakeVoice(48000, 2, 3, random));
    }

    std::vector<float> out(2 * kPeriod);
    std::vector<HANDLE> signalled;
    // Rounds down to whole periods: 60 * 44100 / 1024 = 2583.98 becomes 2583. That is 59.98
    // seconds, so mixed is worked out from the periods and not from kSeconds.
    const auto periods = static_cast<std::uint64_t>(kSeconds * kDeviceRate / kPeriod);
    const double start = CpuSeconds();
    double check = 0.0;
    for (std::uint64_t p = 0; p < periods; ++p) {
        mixer.Mix(out.data(), kPeriod, signalled);
        // Reads one sample per period, moving through the buffer; printing the sum keeps the mixed
        // output in use.
        check += out[p % out.size()];
    }
    const double cpu = CpuSeconds() - start;
    const double mixed = static_cast<double>(periods * kPeriod) / kDeviceRate;
    std::printf("32 buffers, %.1f s of sound mixed in %.3f s of CPU: %.0f mixed seconds per CPU second (goal 400)"
                " [check %.3f]\n",
                mixed, cpu, mixed / cpu, check);
    PrintFigure("mixer, 32 voices: mixed seconds per CPU second", ">= 400", mixed / cpu >= 400, "%.0f", mixed / cpu);
    return 0;
}
