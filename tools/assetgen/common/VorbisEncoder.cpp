/*
 * Runs the samples through libvorbis and wraps the packets in Ogg pages, collected in one byte
 * vector. The three header packets go first, then the audio is fed in chunks of up to 4096 frames,
 * and the blocks that are ready are drained before the next chunk. An empty write marks the end of
 * the input, and the library's states are then cleared in the reverse order of their set-up.
 */
#include <assetgen/common/VorbisEncoder.h>

#include <vorbis/vorbisenc.h>

#include <algorithm>

namespace assetgen {
namespace {

void Append(std::vector<std::uint8_t>& out, const ogg_page& page)
{
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}

} // namespace

std::vector<std::uint8_t> EncodeVorbis(const std::vector<std::span<const float>>& channels, long rate, float quality,
                                       int serial)
{
    std::vector<std::uint8_t> out;
    if (channels.empty())
        return out;
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, static_cast<long>(channels.size()), rate, quality) != 0) {
        vorbis_info_clear(&info);
        return out;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, serial);

    ogg_packet header, commentHeader, codeHeader;
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codeHeader);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentHeader);
    ogg_stream_packetin(&stream, &codeHeader);
    ogg_page page;
    // Flushing here closes the header pages, so that the audio starts on a fresh page, as Ogg
    // Vorbis requires.
    while (ogg_stream_flush(&stream, &page) != 0)
        Append(out, page);

    constexpr std::size_t kChunk = 4096;
    const std::size_t frames = channels[0].size();
    std::size_t at = 0;
    bool ended = false;
    while (!ended) {
        const std::size_t count = std::min(kChunk, frames - at);
        if (count == 0) {
            // Writing 0 frames tells libvorbis that the input is over, so that the last packet can
            // carry the end-of-stream mark. With 10000 frames the counts are 4096, 4096, 1808 and
            // then 0.
            vorbis_analysis_wrote(&dsp, 0);
        } else {
            float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(count));
            for (std::size_t c = 0; c < channels.size(); ++c)
                std::copy_n(channels[c].begin() + at, count, buffer[c]);
            vorbis_analysis_wrote(&dsp, static_cast<int>(count));
            at += count;
        }
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet) == 1) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0) {
                    Append(out, page);
                    if (ogg_page_eos(&page))
                        ended = true;
                }
            }
        }
        // When no page has carried the end mark by now, the rest is flushed and the loop ended
        // here, since no more input will come.
        if (count == 0 && !ended) {
            while (ogg_stream_flush(&stream, &page) != 0)
                Append(out, page);
            ended = true;
        }
    }
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

} // namespace assetgen
