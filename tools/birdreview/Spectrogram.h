// A spectrogram picture of an Ogg Vorbis file, decoded with vorbisfile: time across, 0 to 16 kHz
// up, level in dB as colour.
#pragma once

#include "ModelSheet.h"

bool DrawSpectrogram(const std::string& path, Picture& picture);
