// Ogg Vorbis data made in the test with the content generator's encoder, and the same data decoded with vorbisfile.
#pragma once

#include <platform/win32_types.h>

#include <cstdint>
#include <vector>

// frames of a sine per channel (440 Hz left, 660 Hz right) at half scale.
std::vector<BYTE> MakeOgg(int channels, long rate, long frames);

// The whole stream as interleaved 16-bit samples.
std::vector<std::int16_t> DecodeOgg(const std::vector<BYTE>& data);
