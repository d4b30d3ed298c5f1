#include "OggTestData.h"

#include <audio/OggMemorySource.h>

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

namespace {

void Append(std::vector<BYTE>& out, const ogg_page& page)
{
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}

} // namespace

std::vector<BYTE> MakeOgg(int channels, long rate, long frames)
{
    vorbis_info info;
    vorbis_info_init(&info);
    vorbis_encode_init_vbr(&info, channels, rate, 0.4f);
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 1);

    std::vector<BYTE> out;
    ogg_packet header, commentHeader, codeHeader;
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codeHeader);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentHeader);
    ogg_stream_packetin(&stream, &codeHeader);
    ogg_page page;
    while (ogg_stream_flush(&stream, &page))
        Append(out, page);

    long done = 0;
    bool ended = false;
    while (!ended) {
        const long n = std::min(1024L, frames - done);
        if (n > 0) {
            float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(n));
            for (long i = 0; i < n; ++i) {
                const double t = static_cast<double>(done + i) / rate;
                for (int c = 0; c < channels; ++c)
                    buffer[c][i] = static_cast<float>(0.5 * std::sin(2 * std::numbers::pi * (440.0 + 220.0 * c) * t));
            }
            vorbis_analysis_wrote(&dsp, static_cast<int>(n));
            done += n;
        } else {
            vorbis_analysis_wrote(&dsp, 0);
        }
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page)) {
                    Append(out, page);
                    ended = ended || ogg_page_eos(&page);
                }
            }
        }
    }
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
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
    while ((got = ov_read(&vorbis, chunk, sizeof(chunk), 0, 2, 1, &section)) > 0) {
        const std::size_t at = samples.size();
        samples.resize(at + static_cast<std::size_t>(got) / 2);
        std::memcpy(samples.data() + at, chunk, static_cast<std::size_t>(got));
    }
    ov_clear(&vorbis);
    return samples;
}
