/*
 * Stores the scale, rotation and position keys of one frame and computes its pose at a given time.
 * Sample handles rotation and position separately: it wraps the time into the array's own span,
 * searches for the keys around it and interpolates between them. The search is binary, so the keys
 * must be in ascending order of time.
 */
#include "models/CAnimation.h"

#include <framework/D3DMath.h>

#include <algorithm>
#include <cmath>

namespace {

void Blend(const CAnimQuatKey& a, const CAnimQuatKey& b, float f, D3DXQUATERNION* out)
{
    D3DXQUATERNION qa{a.x, a.y, a.z, a.w};
    D3DXQUATERNION qb{b.x, b.y, b.z, b.w};
    QuaternionSlerp(out, &qa, &qb, f);
}

void Blend(const CAnimVectorKey& a, const CAnimVectorKey& b, float f, D3DVECTOR* out)
{
    D3DVECTOR va{a.x, a.y, a.z};
    D3DVECTOR vb{b.x, b.y, b.z};
    Vec3Lerp(out, &va, &vb, f);
}

void Take(const CAnimQuatKey& k, D3DXQUATERNION* out) { *out = {k.x, k.y, k.z, k.w}; }
void Take(const CAnimVectorKey& k, D3DVECTOR* out) { *out = {k.x, k.y, k.z}; }

// The value of one key array at time t; false when the array is empty.
template <class Key, class Value>
bool SampleKeys(const CGrowArray<Key>& keys, float t, Value* out)
{
    const std::uint32_t n = keys.count;
    if (n == 0)
        return false;
    const float last = keys.data[n - 1].time;
    // With a last key at 4800, t = 10000 becomes 10000 - 2 * 4800 = 400. A time equal to the last
    // key is not wrapped and gives that key. The test for last > 0 prevents a division by zero.
    if (t > last && last > 0)
        t = t - std::trunc(t / last) * last;
    const Key* begin = keys.data;
    const Key* end = keys.data + n;
    const Key* hit = std::lower_bound(begin, end, t, [](const Key& k, float time) { return k.time < time; });
    // Reached when the time was not wrapped, as with a single key at 0 and t = 100; the last key
    // then holds.
    if (hit == end) {
        Take(keys.data[n - 1], out);
        return true;
    }
    std::uint32_t i = static_cast<std::uint32_t>(hit - begin);
    // The search returns the first key at or after t, so unless it matches exactly, the span
    // begins one key earlier.
    if (keys.data[i].time > t && i > 0)
        --i;
    const Key& a = keys.data[i];
    // Two keys at one time: the first of them holds (there is no span to interpolate over).
    if (i == n - 1 || keys.data[i + 1].time == a.time) {
        Take(a, out);
        return true;
    }
    const Key& b = keys.data[i + 1];
    // With keys at 0 and 160, t = 40 gives the factor 0.25.
    Blend(a, b, (t - a.time) / (b.time - a.time), out);
    return true;
}

} // namespace

CAnimation::CAnimation(const std::string& name, const CAnimVectorKey* scale, std::uint32_t scaleCount,
                       const CAnimQuatKey* rotation, std::uint32_t rotationCount, const CAnimVectorKey* position,
                       std::uint32_t positionCount)
    : frameName(name)
{
    scaleKeys.SetSize(scaleCount, scale, 1, true);
    rotationKeys.SetSize(rotationCount, rotation, 1, true);
    positionKeys.SetSize(positionCount, position, 1, true);
    // Relies on the last key being the latest of its array. With rotation keys up to 4800 and
    // position keys up to 2400 the length is 4800, and the positions play twice in that time.
    if (scaleKeys.count)
        length = scaleKeys.data[scaleKeys.count - 1].time;
    if (rotationKeys.count && rotationKeys.data[rotationKeys.count - 1].time > length)
        length = rotationKeys.data[rotationKeys.count - 1].time;
    if (positionKeys.count && positionKeys.data[positionKeys.count - 1].time > length)
        length = positionKeys.data[positionKeys.count - 1].time;
}

int CAnimation::Sample(float time, D3DXQUATERNION* rotation, D3DVECTOR* position) const
{
    // SampleKeys leaves the output untouched for an empty array, so the default is set here.
    if (!SampleKeys(rotationKeys, time, rotation))
        *rotation = {0, 0, 0, 1};
    if (!SampleKeys(positionKeys, time, position))
        *position = {0, 0, 0};
    return 0;
}
