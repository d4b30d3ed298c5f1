// The system's volume (0 to 1) and pan (-1 to 1) as DirectSound levels in hundredths of a
// decibel; the conversions truncate toward zero.
#pragma once

#include <platform/win32_types.h>

// A static copy: -10,000 at or below 0, else sqrt(v) x 5,000 - 5,000.
LONG StaticCopyVolume(float volume);
// A stream: -10,000 at or below 0, else sqrt(v) x 10,000 - 10,000.
LONG StreamVolume(float volume);
// Both kinds: p x 10,000.
LONG SoundPan(float pan);
