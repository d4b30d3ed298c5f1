// A sound decoded whole into one buffer at creation, with up to `instances` copies that may
// sound at the same time; further copies are DirectSound duplicates sharing the samples.
#pragma once

#include <audio/CAudio.h>
#include <audio/CAudioInstance.h>

#include <cstdint>
#include <list>
#include <vector>

class CAudioStatic : public CAudio {
public:
    // Null when the data is no Ogg Vorbis stream or its buffer cannot be made. Fewer than one
    // instance counts as one.
    static CAudioStatic* Create(IDirectSound* dsound, const BYTE* data, DWORD size, std::int32_t instances);
    ~CAudioStatic() override;

    int Play(bool loop) override;
    int PlayEx(float volume, float pan, bool loop) override;
    void Pause(int copy) override;
    void Stop(int copy) override;
    void Resume(int copy) override;
    void SetVolume(float volume, int copy) override;
    void SetPan(float pan, int copy) override;
    void AddWaitEntries(std::vector<AudioWaitEntry>& entries) override;
    void OnEvent(const AudioWaitEntry& entry) override;
    HRESULT GetMemoryUsage(DWORD* softwareBytes, DWORD* hardwareBytes) override;

    std::vector<CAudioInstance*> copies;
    std::list<std::int32_t> inUse;      // oldest first
    std::list<std::int32_t> freeSlots;  // in the order they were freed

private:
    CAudioStatic(IDirectSound* dsound, CAudioInstance* first, std::int32_t instances);
    // The slot of a new copy, or -1.
    std::int32_t NewCopy();
    // The copy to play: the only one when it is idle, else a new one; -1 when every slot is taken.
    std::int32_t ChooseCopy();
    void FreeCopy(std::int32_t slot);
};
