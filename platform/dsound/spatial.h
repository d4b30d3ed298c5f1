// Where a 3D buffer sounds from: attenuation by distance between the buffer's minimum and
// maximum distance, and a pan by its direction from the listener.
#pragma once

#include "volume_law.h"

#include <platform/dsound.h>

namespace dsound {

struct ListenerParams {
    D3DVECTOR position{0.0f, 0.0f, 0.0f};
    D3DVECTOR velocity{0.0f, 0.0f, 0.0f};
    D3DVECTOR front{0.0f, 0.0f, 1.0f};
    D3DVECTOR top{0.0f, 1.0f, 0.0f};
    D3DVALUE distanceFactor = DS3D_DEFAULTDISTANCEFACTOR;
    D3DVALUE dopplerFactor = DS3D_DEFAULTDOPPLERFACTOR;
    D3DVALUE rolloffFactor = DS3D_DEFAULTROLLOFFFACTOR;
};

struct SourceParams {
    D3DVECTOR position{0.0f, 0.0f, 0.0f};
    D3DVECTOR velocity{0.0f, 0.0f, 0.0f};
    D3DVALUE minDistance = DS3D_DEFAULTMINDISTANCE;
    D3DVALUE maxDistance = DS3D_DEFAULTMAXDISTANCE;
    DWORD mode = DS3DMODE_NORMAL;
};

// A source straight to one side loses this much on the far ear (hundredths of a decibel).
constexpr LONG kFarEarAttenuation = 2000;

// Gain = min / (min + rolloff x (d - min)) with d clamped to [min, max]; the far ear is
// attenuated by the sideways share of the direction times kFarEarAttenuation.
StereoGain SpatialGain(const ListenerParams& listener, const SourceParams& source);

} // namespace dsound
