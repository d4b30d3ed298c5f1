// One second of sound that loops endlessly while the Ogg data is decoded into it half a second
// at a time: DirectSound signals the start of the buffer, its middle and its stop, and the half
// that has just been played is refilled.
#pragma once

#include <audio/AudioWaitEntry.h>
#include <audio/OggMemorySource.h>

#include <platform/dsound.h>

#include <vector>

class CAudio;

class CAudioStreamBuffer {
public:
    // Null when the data is no Ogg Vorbis stream or the buffer cannot be made. The data must
    // stay valid until the stream buffer is deleted.
    static CAudioStreamBuffer* Create(IDirectSound* dsound, const BYTE* data, DWORD size);
    ~CAudioStreamBuffer();

    CAudioStreamBuffer(const CAudioStreamBuffer&) = delete;
    CAudioStreamBuffer& operator=(const CAudioStreamBuffer&) = delete;

    // Starts over from the beginning; nothing while the buffer plays.
    void Play(bool loop);
    // Kind 1: the middle was passed, the first half has just been played.
    void RefillFirstHalf();
    // Kind 0: the start was passed, the second half has just been played.
    void RefillSecondHalf();
    void SilenceFirstHalf();
    void SilenceSecondHalf();
    bool IsPlaying() const;
    // The three events, while the buffer plays.
    void AddWaitEntries(CAudio* owner, std::vector<AudioWaitEntry>& entries);
    HRESULT GetMemoryUsage(DWORD* softwareBytes, DWORD* hardwareBytes);

    IDirectSoundBuffer* buffer = nullptr;
    IDirectSoundNotify* notify = nullptr;
    DSBPOSITIONNOTIFY positions[3]{};
    HANDLE wrapEvent = nullptr;
    HANDLE halfEvent = nullptr;
    HANDLE stopEvent = nullptr;
    bool paused = false;
    bool endInFirstHalf = false;
    bool endInSecondHalf = false;
    bool loop = false;
    OggVorbis_File vorbis{};
    OggMemorySource source{};

private:
    CAudioStreamBuffer(const BYTE* data, DWORD size);
    bool Open(IDirectSound* dsound);
    // Decodes into the half at offset; at the end of the data either starts it again (looping)
    // or fills the rest with silence and sets endFlag.
    void Fill(DWORD offset, DWORD length, bool& endFlag);
    void Silence(DWORD offset, DWORD length);
    // The half at offset has just been played: stops when the data ended in it, is silenced
    // when the data ended in the other half, else is decoded into.
    void Refill(DWORD offset, DWORD length, bool& endHere, bool endInOther);

    bool opened = false;
    DWORD size = 0;
    DWORD half = 0;
};
