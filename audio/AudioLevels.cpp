/*
 * Both volume curves share one square-root helper and differ in range: a volume of 0.25 gives
 * -2,500 for a static copy and -5,000 for a stream.
 */
#include <audio/AudioLevels.h>

#include <cmath>

namespace {

LONG SquareRootLevel(float volume, double range)
{
    if (volume <= 0.0f)
        return -10000;
    return static_cast<LONG>(std::sqrt(static_cast<double>(volume)) * range - range);
}

} // namespace

LONG StaticCopyVolume(float volume) { return SquareRootLevel(volume, 5000.0); }

LONG StreamVolume(float volume) { return SquareRootLevel(volume, 10000.0); }

LONG SoundPan(float pan) { return static_cast<LONG>(pan * 10000.0f); }
