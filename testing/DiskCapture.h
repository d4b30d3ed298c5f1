// Plays through SDL's disk audio driver into a file of its own and reads back what the mixer
// wrote (interleaved stereo floats at 44.1 kHz). Make it before the audio device is opened. The
// reading and measuring also serve a file that another program played into.
#pragma once

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

// The samples of a disk audio file; complete once the device that wrote it is closed.
inline std::vector<float> ReadDiskAudio(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<float> samples(bytes.size() / sizeof(float));
    std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
    return samples;
}

// The index of the first sample that is not silence, or the sample count.
inline std::size_t FirstSound(const std::vector<float>& samples)
{
    std::size_t i = 0;
    while (i < samples.size() && samples[i] == 0.0f)
        ++i;
    return i;
}

// How the sound after its first sample is spread: of its whole tenths of a second, how many are
// louder (RMS) than the threshold.
struct Loudness {
    std::size_t loud = 0;
    std::size_t tenths = 0;
};

inline Loudness LoudTenths(const std::vector<float>& samples, double threshold)
{
    constexpr std::size_t kTenth = 4410 * 2;
    Loudness loudness;
    for (std::size_t start = FirstSound(samples); start + kTenth <= samples.size(); start += kTenth) {
        double energy = 0;
        for (std::size_t i = start; i < start + kTenth; ++i)
            energy += double(samples[i]) * samples[i];
        loudness.loud += std::sqrt(energy / kTenth) > threshold;
        ++loudness.tenths;
    }
    return loudness;
}

class DiskCapture {
public:
    DiskCapture()
    {
        char name[] = "/tmp/talvera-audio-XXXXXX";
        const int fd = mkstemp(name);
        if (fd >= 0)
            close(fd);
        path = name;
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", path.c_str(), 1);
    }
    ~DiskCapture() { std::remove(path.c_str()); }

    DiskCapture(const DiskCapture&) = delete;
    DiskCapture& operator=(const DiskCapture&) = delete;

    // Everything written so far; complete once the device is closed.
    std::vector<float> Samples() const { return ReadDiskAudio(path); }

private:
    std::string path;
};
