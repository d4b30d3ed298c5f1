// The PCM formats the mixer plays.
#pragma once

#include <platform/dsound.h>

namespace dsound {

// PCM, 1 or 2 channels of 8 or 16 bits, a consistent block alignment and a rate DirectSound accepts.
bool IsPlayablePcm(const WAVEFORMATEX& format);

} // namespace dsound
