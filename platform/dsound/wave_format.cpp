/*
 * Decides whether a wave format can be played; its block size must match too, so 16-bit stereo has
 * to state 2 * 16 / 8 = 4 bytes.
 */
#include "wave_format.h"

namespace dsound {

bool IsPlayablePcm(const WAVEFORMATEX& format)
{
    return format.wFormatTag == WAVE_FORMAT_PCM && (format.nChannels == 1 || format.nChannels == 2) &&
           (format.wBitsPerSample == 8 || format.wBitsPerSample == 16) &&
           format.nBlockAlign == format.nChannels * format.wBitsPerSample / 8 &&
           format.nSamplesPerSec >= DSBFREQUENCY_MIN && format.nSamplesPerSec <= DSBFREQUENCY_MAX;
}

} // namespace dsound
