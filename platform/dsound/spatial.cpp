/*
 * Computes how loudly a 3D source reaches each ear, using only its arguments. A distance gain is
 * multiplied by a pan taken from the sideways share of the source's direction.
 */
#include "spatial.h"

#include <algorithm>
#include <cmath>

namespace dsound {
namespace {

D3DVECTOR Sub(const D3DVECTOR& a, const D3DVECTOR& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
float Dot(const D3DVECTOR& a, const D3DVECTOR& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
D3DVECTOR Cross(const D3DVECTOR& a, const D3DVECTOR& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

} // namespace

StereoGain SpatialGain(const ListenerParams& listener, const SourceParams& source)
{
    if (source.mode == DS3DMODE_DISABLE)
        return {1.0f, 1.0f};

    const bool headRelative = source.mode == DS3DMODE_HEADRELATIVE;
    // A head-relative position is already an offset from the listener.
    const D3DVECTOR offset = headRelative ? source.position : Sub(source.position, listener.position);
    const float distance = std::sqrt(Dot(offset, offset));
    // The upper bound is raised to the minimum if needed, as std::clamp is undefined with reversed
    // bounds.
    const float clamped = std::clamp(distance, source.minDistance, std::max(source.minDistance, source.maxDistance));
    // Minimum 10, rolloff 1 and distance 40 give 10 / (10 + 30) = 0.25.
    const float gain =
        source.minDistance / (source.minDistance + listener.rolloffFactor * (clamped - source.minDistance));

    // Left-handed: with the front along +z and the top along +y, the right is +x.
    float side = 0.0f;
    // At distance zero there is no direction, so the pan stays centred.
    if (distance > 0.0f) {
        if (headRelative) {
            side = offset.x / distance;
        } else {
            const D3DVECTOR right = Cross(listener.top, listener.front);
            const float length = std::sqrt(Dot(right, right));
            if (length > 0.0f)
                side = Dot(offset, right) / (length * distance);
        }
    }
    const StereoGain pan = GainFromPan(static_cast<LONG>(std::clamp(side, -1.0f, 1.0f) * kFarEarAttenuation));
    return {gain * pan.left, gain * pan.right};
}

} // namespace dsound
