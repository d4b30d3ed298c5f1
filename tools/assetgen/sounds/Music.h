// The four season pieces: calm, each in its own key and mood, composed from a seeded chord
// progression with a melody, an accompaniment and a pad, and built round a circle so that the
// streamed music loops without a seam.
#pragma once

#include <assetgen/sounds/Dsp.h>

#include <string>

namespace assetgen {

enum class Season { Winter, Spring, Summer, Autumn };

Stereo ComposeMusic(Season season);

} // namespace assetgen
