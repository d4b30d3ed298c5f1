// Encodes a stereo sound as Ogg Vorbis with libvorbisenc at 44.1 kHz, with a fixed stream serial
// number, so that the same samples always give the same bytes.
#pragma once

#include <assetgen/sounds/Dsp.h>

#include <cstdint>
#include <vector>

namespace assetgen {

// quality: libvorbis's VBR quality (-0.1 .. 1). Empty when the encoder refuses the settings.
std::vector<std::uint8_t> EncodeOgg(const Stereo& sound, float quality, int serial);

} // namespace assetgen
