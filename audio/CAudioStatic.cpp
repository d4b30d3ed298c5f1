/*
 * Manages a fixed set of slots, each listed either in inUse with a live copy or in freeSlots with
 * a null one. Play takes the idle single copy or duplicates a new one into a free slot; when a
 * copy ends, its stop event leads through OnEvent to FreeCopy, which returns the slot. The last
 * copy is kept until destruction, so inUse is not empty between calls and there is always a buffer
 * to duplicate.
 */
#include <audio/CAudioStatic.h>

#include <algorithm>

CAudioStatic* CAudioStatic::Create(IDirectSound* dsound, const BYTE* data, DWORD size, std::int32_t instances)
{
    CAudioInstance* first = CAudioInstance::FromData(dsound, data, size);
    return first ? new CAudioStatic(dsound, first, std::max(instances, 1)) : nullptr;
}

CAudioStatic::CAudioStatic(IDirectSound* dsound, CAudioInstance* first, std::int32_t instances)
    : CAudio(dsound), copies(static_cast<std::size_t>(instances), nullptr)
{
    // With 3 instances, inUse starts as {0} and freeSlots as {1, 2}.
    copies[0] = first;
    inUse.push_back(0);
    for (std::int32_t slot = 1; slot < instances; ++slot)
        freeSlots.push_back(slot);
}

CAudioStatic::~CAudioStatic()
{
    for (std::int32_t slot : inUse)
        copies[slot]->Release();
}

std::int32_t CAudioStatic::NewCopy()
{
    if (freeSlots.empty())
        return -1;
    const std::int32_t slot = freeSlots.front();
    // Any copy in use can be the source. The slot leaves freeSlots only after success, so a failed
    // duplicate changes neither list.
    CAudioInstance* copy = CAudioInstance::Duplicate(dsound, *copies[inUse.front()]);
    if (!copy)
        return -1;
    copies[slot] = copy;
    inUse.push_back(slot);
    freeSlots.pop_front();
    return slot;
}

std::int32_t CAudioStatic::ChooseCopy()
{
    // A paused copy does not count as idle, since playing it would lose its place. With 2 slots, a
    // second Play during the first takes slot 1 and a third returns -1.
    if (inUse.size() == 1) {
        CAudioInstance* only = copies[inUse.front()];
        if (!only->IsPlaying() && !only->paused)
            return inUse.front();
    }
    return NewCopy();
}

// Erases the slot's node from inUse, so a loop over that list must step past the node before
// calling this.
void CAudioStatic::FreeCopy(std::int32_t slot)
{
    copies[slot]->Release();
    copies[slot] = nullptr;
    freeSlots.push_back(slot);
    inUse.remove(slot);
}

int CAudioStatic::Play(bool loop)
{
    const std::int32_t slot = ChooseCopy();
    if (slot >= 0)
        copies[slot]->Play(loop);
    return slot;
}

int CAudioStatic::PlayEx(float volume, float pan, bool loop)
{
    const std::int32_t slot = ChooseCopy();
    if (slot >= 0) {
        // Set before Play, so that the first samples already sound at these levels.
        copies[slot]->SetPan(pan);
        copies[slot]->SetVolume(volume);
        copies[slot]->Play(loop);
    }
    return slot;
}

void CAudioStatic::Pause(int copy)
{
    if (copy != -1)
        return;
    for (std::int32_t slot : inUse) {
        CAudioInstance* c = copies[slot];
        if (c->IsPlaying()) {
            // Stopping signals stopEvent as well; the flag keeps AddWaitEntries and OnEvent from
            // taking the pause for the end of the copy.
            c->paused = true;
            c->buffer->Stop();
        }
    }
}

void CAudioStatic::Stop(int copy)
{
    if (copy != -1)
        return;
    // Every copy falls silent; all but the youngest are freed.
    for (auto it = inUse.begin(); it != inUse.end();) {
        // Advanced first because FreeCopy erases the current node. With inUse {0, 2, 1}, slots 0
        // and 2 are freed and 1 stays, idle and ready for the next Play.
        const std::int32_t slot = *it++;
        copies[slot]->paused = false;
        copies[slot]->buffer->Stop();
        if (inUse.size() > 1)
            FreeCopy(slot);
    }
}

void CAudioStatic::Resume(int copy)
{
    if (copy != -1)
        return;
    for (std::int32_t slot : inUse) {
        CAudioInstance* c = copies[slot];
        if (c->paused) {
            c->paused = false;
            // Goes to the buffer directly, since the copy's own Play would start from the
            // beginning.
            c->buffer->Play(0, 0, c->loop ? DSBPLAY_LOOPING : 0);
        }
    }
}

void CAudioStatic::SetVolume(float volume, int copy)
{
    if (copy != -1)
        return;
    for (std::int32_t slot : inUse)
        copies[slot]->SetVolume(volume);
}

void CAudioStatic::SetPan(float pan, int copy)
{
    if (copy != -1)
        return;
    for (std::int32_t slot : inUse)
        copies[slot]->SetPan(pan);
}

void CAudioStatic::AddWaitEntries(std::vector<AudioWaitEntry>& entries)
{
    // A playing copy ends with its stop event. A copy that has ended already while the thread
    // was busy still has its stop event to take: it is waited on too while it is not the last
    // copy, so that its slot comes free.
    for (std::int32_t slot : inUse) {
        CAudioInstance* c = copies[slot];
        // A looping copy does not end by itself and a paused one must keep its slot, so neither is
        // waited on.
        if (c->loop || c->paused)
            continue;
        if (c->IsPlaying() || inUse.size() > 1)
            entries.push_back({this, c->stopEvent, slot, 0});
    }
}

void CAudioStatic::OnEvent(const AudioWaitEntry& entry)
{
    const std::int32_t slot = entry.copyIndex;
    if (slot < 0 || static_cast<std::size_t>(slot) >= copies.size())
        return;
    // Null when the slot was freed after the entry was collected.
    CAudioInstance* c = copies[slot];
    // A stop left over from a pause belongs to a copy that was resumed since: it plays on.
    if (c && !c->paused && !c->IsPlaying() && inUse.size() > 1)
        FreeCopy(slot);
}

// Adds to the caller's counts instead of setting them, so they must start at a known value. If
// GetCaps fails, the sizes added so far remain.
HRESULT CAudioStatic::GetMemoryUsage(DWORD* softwareBytes, DWORD* hardwareBytes)
{
    if (inUse.empty())
        return E_FAIL;
    for (std::int32_t slot : inUse) {
        DSBCAPS caps{};
        caps.dwSize = sizeof(caps);
        const HRESULT hr = copies[slot]->buffer->GetCaps(&caps);
        if (FAILED(hr))
            return hr;
        if (caps.dwFlags & DSBCAPS_LOCHARDWARE)
            *hardwareBytes += caps.dwBufferBytes;
        else if (caps.dwFlags & DSBCAPS_LOCSOFTWARE)
            *softwareBytes += caps.dwBufferBytes;
    }
    return S_OK;
}
