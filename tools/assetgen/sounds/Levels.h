// Level finishing for every sound: the DC offset taken out, the loudness (RMS) brought to a
// target, and peaks held below a ceiling by a soft knee.
#pragma once

#include <assetgen/sounds/Dsp.h>

namespace assetgen {

// The RMS level of both channels, in dBFS.
float RmsDb(const Stereo& sound);
// Removes the mean of each channel, scales to the RMS target and softens any peak above the
// ceiling (both in dBFS).
void FinishLevels(Stereo& sound, float rmsTargetDb, float ceilingDb);
// Scales so that the highest peak lands at peakDb, after removing the mean.
void NormalisePeak(Stereo& sound, float peakDb);

} // namespace assetgen
