// The instruments of the music: a plucked string, a soft electric-piano-like tone and a slow pad.
// Each renders one note into a mono buffer of its own length.
#pragma once

#include <assetgen/sounds/Dsp.h>

namespace assetgen {

float NoteHz(int midi);

// A plucked string: harmonics that fade the faster the higher they are, and a soft touch of noise.
std::vector<float> Pluck(float hz, float seconds, float brightness, Rng& rng);
// A few decaying harmonics with a faint bell partial, like a struck tine.
std::vector<float> Tine(float hz, float seconds);
// Detuned soft harmonics swelling in and out over the note (held seconds, then a release).
std::vector<float> Pad(float hz, float seconds, float release, float detuneCents);

} // namespace assetgen
