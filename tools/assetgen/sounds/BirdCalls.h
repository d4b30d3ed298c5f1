// The spring bird calls, each a short one-shot: a falling trill, a fluted whistle, a mallard's
// quacks and a goose's honks. Also the small chirps that the spring loop scatters in its bed.
#pragma once

#include <assetgen/sounds/Dsp.h>

namespace assetgen {

Stereo BirdCall(int number); // 1 .. 4
// One short chirp of a songbird (mono), at pitch hz.
std::vector<float> Chirp(float hz, float seconds, Rng& rng);

} // namespace assetgen
