// An Ogg Vorbis file decoded whole with vorbisfile, as float samples per channel.
#pragma once

#include <vorbis/vorbisfile.h>

#include <string>
#include <vector>

struct DecodedOgg {
    int channels = 0;
    long rate = 0;
    std::vector<std::vector<float>> samples; // per channel; empty when the file cannot be read
};

inline DecodedOgg DecodeOgg(const std::string& path)
{
    DecodedOgg d;
    OggVorbis_File vf;
    if (ov_fopen(path.c_str(), &vf) != 0)
        return d;
    d.channels = ov_info(&vf, -1)->channels;
    d.rate = ov_info(&vf, -1)->rate;
    d.samples.resize(d.channels);
    for (;;) {
        float** pcm = nullptr;
        int section = 0;
        const long n = ov_read_float(&vf, &pcm, 4096, &section);
        if (n <= 0)
            break;
        for (int c = 0; c < d.channels; ++c)
            d.samples[c].insert(d.samples[c].end(), pcm[c], pcm[c] + n);
    }
    ov_clear(&vf);
    return d;
}
