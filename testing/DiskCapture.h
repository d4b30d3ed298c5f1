// Plays through SDL's disk audio driver into a file of its own and reads back what the mixer
// wrote (interleaved stereo floats). Make it before the audio device is opened.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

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
    std::vector<float> Samples() const
    {
        std::ifstream in(path, std::ios::binary);
        const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::vector<float> samples(bytes.size() / sizeof(float));
        std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
        return samples;
    }

    // The index of the first sample that is not silence, or the sample count.
    static std::size_t FirstSound(const std::vector<float>& samples)
    {
        std::size_t i = 0;
        while (i < samples.size() && samples[i] == 0.0f)
            ++i;
        return i;
    }

private:
    std::string path;
};
