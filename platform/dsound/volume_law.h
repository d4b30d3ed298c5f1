// DirectSound's level laws: volume and pan in hundredths of a decibel as linear gains.
#pragma once

#include <platform/win32_types.h>

namespace dsound {

struct StereoGain {
    float left;
    float right;
};

// 0 is full level, DSBVOLUME_MIN (-10,000) and below is silence.
float GainFromVolume(LONG hundredthsOfDb);

// Negative pan attenuates the right side by |pan| hundredths of a decibel, positive the left.
StereoGain GainFromPan(LONG pan);

} // namespace dsound
