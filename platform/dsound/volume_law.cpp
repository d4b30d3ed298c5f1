/*
 * Turns volume and pan settings into amplitude factors, with pan applying the volume curve to one
 * side.
 */
#include "volume_law.h"

#include <platform/dsound.h>

#include <cmath>

namespace dsound {

float GainFromVolume(LONG hundredthsOfDb)
{
    if (hundredthsOfDb <= DSBVOLUME_MIN)
        return 0.0f;
    // 2000 units are 20 dB, so -2000 gives 0.1.
    return static_cast<float>(std::pow(10.0, hundredthsOfDb / 2000.0));
}

StereoGain GainFromPan(LONG pan)
{
    if (pan < 0)
        return {1.0f, GainFromVolume(pan)};
    return {GainFromVolume(-pan), 1.0f};
}

} // namespace dsound
