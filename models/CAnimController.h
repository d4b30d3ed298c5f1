// A model's animation controller: its animation sets, eight weighted tracks that each play one
// set, and the frames whose animation matrices the blend writes.
#pragma once

#include "models/CAnimSet.h"

#include <platform/d3dtypes.h>
#include <platform/win32_types.h>

#include <cstdint>
#include <map>
#include <vector>

struct CAnimTrack {
    BYTE inSecondHalf = 0; // the phase at the last phase update
    float start = 0;       // ticks: the controller time at which the track's time is 0
    float weight = 0;      // normalised by every SetTime
    std::int32_t enabled = 0;
    CAnimSet* set = nullptr; // owned by the controller's sets
};

struct CAnimControllerCore {
    float time = 0; // ticks
    std::map<std::uint32_t, std::vector<D3DMATRIX*>> bindings; // frame index: matrices written
    std::vector<CAnimSet*> sets;
    std::uint32_t trackCount = 8;
    CAnimTrack tracks[8];

    ~CAnimControllerCore();
    void Blend();
    BYTE Phase(const CAnimTrack& track) const;
};

class CAnimController {
public:
    CAnimController();
    ~CAnimController();
    CAnimController(const CAnimController&) = delete;
    CAnimController& operator=(const CAnimController&) = delete;

    void SetTime(float seconds);
    float GetTime() const;
    std::uint32_t GetAnimationSetCount() const;
    // Null for an index at or beyond the count.
    CAnimSet* GetAnimationSetByIndex(std::uint32_t index) const;
    // The first set added whose name equals name without regard to case, or null.
    CAnimSet* GetAnimationSet(const char* name) const;
    // The controller owns the set from now on.
    void AddAnimationSet(CAnimSet* set);

    // Track numbers are 0 to 7; others give E_INVALIDARG and change nothing.
    HRESULT SetTrackEnable(std::uint32_t track, std::int32_t enable);
    HRESULT SetTrackWeight(std::uint32_t track, float weight);
    HRESULT SetTrackAnimationSet(std::uint32_t track, CAnimSet* set);
    HRESULT SetTrackAnimation(std::uint32_t track, const char* setName, float weight, std::int32_t enable);
    HRESULT RestartTrack(std::uint32_t track);
    HRESULT SetTrackStartTime(std::uint32_t track, float seconds);
    // looped = 1 when the track's phase went from the second half of its set back to the first
    // since the last phase update.
    HRESULT GetTrackLooped(std::uint32_t track, std::int32_t* looped);
    bool BindFrame(const char* frameName, D3DMATRIX* matrix, bool replace);

private:
    CAnimControllerCore* core;
};
