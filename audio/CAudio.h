// A sound the audio thread owns: static (decoded whole, several copies) or streamed. Only the
// audio thread calls it; everyone else holds it as a handle.
#pragma once

#include <audio/AudioWaitEntry.h>

#include <platform/dsound.h>

#include <vector>

class CAudio {
public:
    explicit CAudio(IDirectSound* dsound) : dsound(dsound) {}
    virtual ~CAudio() = default;

    CAudio(const CAudio&) = delete;
    CAudio& operator=(const CAudio&) = delete;

    // The index of the copy that plays, or -1.
    virtual int Play(bool loop) = 0;
    virtual int PlayEx(float volume, float pan, bool loop) = 0;
    // copy -1 means every copy.
    virtual void Pause(int copy) = 0;
    virtual void Stop(int copy) = 0;
    virtual void Resume(int copy) = 0;
    virtual void SetVolume(float volume, int copy) = 0;
    virtual void SetPan(float pan, int copy) = 0;
    // Appends the events the audio thread must wait on for this sound.
    virtual void AddWaitEntries(std::vector<AudioWaitEntry>& entries) = 0;
    // One of this sound's entries whose event was signalled.
    virtual void OnEvent(const AudioWaitEntry& entry) = 0;
    virtual HRESULT GetMemoryUsage(DWORD* softwareBytes, DWORD* hardwareBytes) = 0;

protected:
    IDirectSound* dsound;  // the device the sound was made on; not owned
};
