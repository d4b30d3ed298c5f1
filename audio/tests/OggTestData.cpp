/*
 * Gives sound tests a known input and a way to check it: MakeOgg synthesises sine channels and
 * encodes them in memory, and DecodeOgg turns such bytes back into PCM through OggMemorySource and
 * vorbisfile.
 */
#include "OggTestData.h"

#include <audio/OggMemorySource.h>

#include <assetgen/common/VorbisEncoder.h>

#include <cmath>
#include <cstring>
#include <numbers>
#include <span>

std::vector<BYTE> MakeOgg(int channels, long rate, long frames)
{
    std::vector<std::vector<float>> samples(static_cast<std::size_t>(channels), std::vector<float>(frames));
    std::vector<std::span<const float>> spans;
    for (int c = 0; c < channels; ++c) {
        for (long i = 0; i < frames; ++i) {
            const double t = static_cast<double>(i) / rate;
            samples[c][i] = static_cast<float>(0.5 * std::sin(2 * std::numbers::pi * (440.0 + 220.0 * c) * t));
        }
        // The span only views samples[c], so samples is sized up front and must outlive the encode
        // call.
        spans.push_back(samples[c]);
    }
    return assetgen::EncodeVorbis(spans, rate, 0.4f, 1);
}

std::vector<std::int16_t> DecodeOgg(const std::vector<BYTE>& data)
{
    OggMemorySource source{data.data(), data.data(), static_cast<DWORD>(data.size())};
    OggVorbis_File vorbis;
    std::vector<std::int16_t> samples;
    if (OpenOggMemory(source, vorbis) < 0)
        return samples;
    char chunk[4096];
    int section = 0;
    long got;
    // Stops on 0 at the end and on a negative error alike, keeping what was decoded so far. got
    // counts bytes: 4096 bytes are 2048 samples.
    while ((got = ov_read(&vorbis, chunk, sizeof(chunk), 0, 2, 1, &section)) > 0) {
        const std::size_t at = samples.size();
        samples.resize(at + static_cast<std::size_t>(got) / 2);
        std::memcpy(samples.data() + at, chunk, static_cast<std::size_t>(got));
    }
    ov_clear(&vorbis);
    return samples;
}
