// Encodes planar float samples as an Ogg Vorbis stream with libvorbisenc, with a fixed stream
// serial number, so that the same samples always give the same bytes: the generator's sounds and
// the test sounds of the audio tests.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace assetgen {

// channels: one span of samples (-1 .. 1) per channel, all of the same length. quality:
// libvorbis's VBR quality (-0.1 .. 1). Empty when the encoder refuses the settings.
std::vector<std::uint8_t> EncodeVorbis(const std::vector<std::span<const float>>& channels, long rate, float quality,
                                       int serial);

} // namespace assetgen
