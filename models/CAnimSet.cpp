/*
 * Holds the animations of one named set and finds them by the frame's registry index. The
 * constructor takes over the animations, derives the set's length from the longest and then builds
 * the lookup. The lookup's pointers refer to animations owned by the list, so a copy needs new
 * animations and a lookup of its own.
 */
#include "models/CAnimSet.h"

#include "models/CFrameNameRegistry.h"

CAnimSet::CAnimSet(const std::string& name, CAnimation* const* list, std::uint32_t count) : setName(name)
{
    animations.SetSize(count, list, 1, true);
    for (std::uint32_t i = 0; i < animations.count; ++i) {
        if (animations.data[i]->length > length)
            length = animations.data[i]->length;
    }
    BuildLookup();
}

CAnimSet::CAnimSet(const CAnimSet& other) : length(other.length), setName(other.setName)
{
    animations.SetSize(other.animations.count, nullptr, 0, true);
    for (std::uint32_t i = 0; i < other.animations.count; ++i)
        animations.data[i] = new CAnimation(*other.animations.data[i]);
    // Each entry points at the copy of the animation that the source entry points at.
    for (const auto& [index, animation] : other.byFrame) {
        // The position links the two lists: an entry for the source's animation 2 becomes one for
        // the copy's animation 2.
        for (std::uint32_t i = 0; i < other.animations.count; ++i) {
            if (other.animations.data[i] == animation) {
                byFrame.emplace(index, animations.data[i]);
                break;
            }
        }
    }
}

CAnimSet::~CAnimSet()
{
    for (std::uint32_t i = 0; i < animations.count; ++i)
        delete animations.data[i];
}

// emplace leaves an existing entry alone. A later duplicate is still owned and counted in length,
// but FindAnimation does not return it.
void CAnimSet::BuildLookup()
{
    // A frame animated twice in one set: the first animation counts.
    for (std::uint32_t i = 0; i < animations.count; ++i)
        byFrame.emplace(CFrameNameRegistry::Global().GetIndex(animations.data[i]->frameName), animations.data[i]);
}

CAnimation* CAnimSet::FindAnimation(std::uint32_t frameIndex) const
{
    auto it = byFrame.find(frameIndex);
    return it == byFrame.end() ? nullptr : it->second;
}
