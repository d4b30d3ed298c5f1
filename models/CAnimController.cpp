/*
 * Turns a playing time into matrices for a model's frames. SetTime stores the time in ticks and
 * runs the blend, which normalises the track weights, samples the set of each contributing track
 * for each bound frame, and writes the weighted sum to the matrices bound to that frame. Tracks
 * merely point at sets, while the core owns and deletes them. Changes to tracks, sets and bindings
 * reach the matrices at the next SetTime.
 */
#include "models/CAnimController.h"

#include "models/CFrameNameRegistry.h"

#include <framework/D3DMath.h>

#include <strings.h>

#include <cmath>

namespace {

constexpr float kTicksPerSecond = 4800.0f;
// 1 / kTicksPerSecond; the two must change together.
constexpr float kSecondsPerTick = 0.00020833334f;

float Clamp01(float w) { return w > 1 ? 1 : (w < 0 ? 0 : w); }

} // namespace

CAnimControllerCore::~CAnimControllerCore()
{
    for (CAnimSet* set : sets)
        delete set;
}

// Tells which half of its set a track is in: 0 for the first, 1 for the second. With length 4800
// and start 0, time 8400 gives x = 1.75, fraction 0.75 and phase 1, while 9600 gives 2.0 and phase
// 0. Before the track's start the fraction is negative, which counts as the first half.
BYTE CAnimControllerCore::Phase(const CAnimTrack& track) const
{
    if (!track.set)
        return 0;
    float x = ((time - track.start) * kSecondsPerTick) / (track.set->length * kSecondsPerTick);
    if (!std::isfinite(x))
        return 0; // a set of length 0 has no halves
    float fraction = x - std::trunc(x);
    return fraction > 0.5f ? 1 : 0;
}

// The normalised weights are stored back in the tracks. Two tracks set to 1 hold 0.5 each
// afterwards, so setting one to 1 again gives 2/3 and 1/3 at the next blend, not halves.
void CAnimControllerCore::Blend()
{
    float sum = 0;
    for (const CAnimTrack& t : tracks) {
        if (t.enabled)
            sum += t.weight;
    }
    // With no weight at all nothing is normalised; no track then contributes.
    if (sum != 0) {
        for (CAnimTrack& t : tracks) {
            if (t.enabled)
                t.weight = t.weight / sum;
        }
    }
    if (sets.empty())
        return;
    for (auto& [frameIndex, matrices] : bindings) {
        // The sums start at zero, and a frame that no track animates is still written from them.
        D3DXQUATERNION q{0, 0, 0, 0};
        D3DVECTOR p{0, 0, 0};
        for (const CAnimTrack& t : tracks) {
            if (!(t.weight > 0.001f) || !t.enabled || !t.set)
                continue;
            const CAnimation* animation = t.set->FindAnimation(frameIndex);
            if (!animation)
                continue;
            float local = time - t.start;
            // Before its start a track holds the pose at time 0 of its set.
            if (local < 0.001f)
                local = 0;
            D3DXQUATERNION r;
            D3DVECTOR v;
            animation->Sample(local, &r, &v);
            // Negating w alone inverts the rotation, because (x, y, z, -w) and (-x, -y, -z, w)
            // describe the same turn.
            r.w = -r.w;
            q.x += t.weight * r.x;
            q.y += t.weight * r.y;
            q.z += t.weight * r.z;
            q.w += t.weight * r.w;
            p.x += t.weight * v.x;
            p.y += t.weight * v.y;
            p.z += t.weight * v.z;
        }
        D3DMATRIX m;
        // m is uninitialised, so the rotation must fill it before the position is applied.
        MatrixRotationQuaternion(&m, &q);
        MatrixTranslate(&m, &p);
        for (D3DMATRIX* target : matrices)
            *target = m;
    }
}

CAnimController::CAnimController() : core(new CAnimControllerCore) {}

CAnimController::~CAnimController() { delete core; }

void CAnimController::SetTime(float seconds)
{
    core->time = seconds * kTicksPerSecond;
    core->Blend();
}

float CAnimController::GetTime() const { return core->time * kSecondsPerTick; }

std::uint32_t CAnimController::GetAnimationSetCount() const { return static_cast<std::uint32_t>(core->sets.size()); }

CAnimSet* CAnimController::GetAnimationSetByIndex(std::uint32_t index) const
{
    return index < core->sets.size() ? core->sets[index] : nullptr;
}

CAnimSet* CAnimController::GetAnimationSet(const char* name) const
{
    for (CAnimSet* set : core->sets) {
        if (name && strcasecmp(set->setName.c_str(), name) == 0)
            return set;
    }
    return nullptr;
}

// The destructor deletes each entry, so a set may be added just once and must not be deleted by
// the caller.
void CAnimController::AddAnimationSet(CAnimSet* set) { core->sets.push_back(set); }

HRESULT CAnimController::SetTrackEnable(std::uint32_t track, std::int32_t enable)
{
    if (track >= core->trackCount)
        return E_INVALIDARG;
    core->tracks[track].enabled = enable;
    return S_OK;
}

HRESULT CAnimController::SetTrackWeight(std::uint32_t track, float weight)
{
    if (track >= core->trackCount)
        return E_INVALIDARG;
    core->tracks[track].weight = Clamp01(weight);
    return S_OK;
}

// Weight, start time and saved phase stay as they were. The track does not own the set, which must
// outlive its use here.
HRESULT CAnimController::SetTrackAnimationSet(std::uint32_t track, CAnimSet* set)
{
    if (track >= core->trackCount)
        return E_INVALIDARG;
    core->tracks[track].set = set;
    return S_OK;
}

HRESULT CAnimController::SetTrackAnimation(std::uint32_t track, const char* setName, float weight, std::int32_t enable)
{
    if (track >= core->trackCount)
        return E_INVALIDARG;
    // Looked up before the track is touched, so an unknown name leaves the track unchanged.
    CAnimSet* set = GetAnimationSet(setName);
    if (!set)
        return E_FAIL;
    CAnimTrack& t = core->tracks[track];
    t.set = set;
    t.enabled = enable;
    t.weight = Clamp01(weight);
    // Start 0 ties the set to the controller's own clock: at 2 seconds it is sampled at tick 9600.
    // RestartTrack makes it begin now instead.
    t.start = 0;
    // Saves the phase under the new set, so that GetTrackLooped does not compare with the old
    // one's.
    t.inSecondHalf = core->Phase(t);
    return S_OK;
}

HRESULT CAnimController::RestartTrack(std::uint32_t track)
{
    if (track >= core->trackCount)
        return E_INVALIDARG;
    CAnimTrack& t = core->tracks[track];
    t.start = core->time * kSecondsPerTick * kTicksPerSecond;
    t.inSecondHalf = core->Phase(t);
    return S_OK;
}

HRESULT CAnimController::SetTrackStartTime(std::uint32_t track, float seconds)
{
    if (track >= core->trackCount)
        return E_INVALIDARG;
    CAnimTrack& t = core->tracks[track];
    t.start = seconds * kTicksPerSecond;
    t.inSecondHalf = core->Phase(t);
    return S_OK;
}

// Each call also saves the phase, so a wrap is reported once. With length 4800, calls at ticks
// 4000, 5000 and 5100 give 0, 1 and 0. A wrap goes unseen when the next call already falls in the
// second half again, so callers must poll more often than twice per loop.
HRESULT CAnimController::GetTrackLooped(std::uint32_t track, std::int32_t* looped)
{
    if (track >= core->trackCount || !looped)
        return E_INVALIDARG;
    CAnimTrack& t = core->tracks[track];
    BYTE phase = core->Phase(t);
    *looped = (t.inSecondHalf == 1 && phase == 0) ? 1 : 0;
    t.inSecondHalf = phase;
    return S_OK;
}

bool CAnimController::BindFrame(const char* frameName, D3DMATRIX* matrix, bool replace)
{
    // The list is created on first use. It stores bare pointers that every later blend writes
    // through, so a matrix must stay alive while it is bound.
    std::vector<D3DMATRIX*>& list = core->bindings[CFrameNameRegistry::Global().GetIndex(frameName)];
    if (replace)
        list.clear();
    list.push_back(matrix);
    return true;
}
