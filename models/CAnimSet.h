// A named animation set: the animations of its frames, looked up by frame number.
#pragma once

#include "models/CAnimation.h"
#include "models/CGrowArray.h"

#include <cstdint>
#include <map>
#include <string>

class CAnimSet {
public:
    // Takes ownership of the animations.
    CAnimSet(const std::string& name, CAnimation* const* animations, std::uint32_t count);
    // A deep copy: its own animations, its lookup pointing at them.
    CAnimSet(const CAnimSet& other);
    CAnimSet& operator=(const CAnimSet&) = delete;
    ~CAnimSet();

    // The animation of the frame with that registry index, or null.
    CAnimation* FindAnimation(std::uint32_t frameIndex) const;

    CGrowArray<CAnimation*> animations;
    float length = 0; // ticks: the longest of its animations
    std::map<std::uint32_t, CAnimation*> byFrame;
    std::string setName;

private:
    void BuildLookup();
};
