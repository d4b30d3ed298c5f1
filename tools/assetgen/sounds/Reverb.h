// A soft stereo room reverb (parallel damped combs into allpasses, a little different per
// channel). For a loop it runs twice round the circle, so that the tail of the end rings on into
// the start.
#pragma once

#include <assetgen/sounds/Dsp.h>

namespace assetgen {

struct ReverbSettings {
    float room = 0.84f; // comb feedback: the length of the tail
    float damp = 0.3f;  // high frequencies lost per pass
    float wet = 0.3f;
};

void AddReverb(Stereo& sound, const ReverbSettings& settings, bool loop);

} // namespace assetgen
