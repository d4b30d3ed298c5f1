// One copy of a static sound: a DirectSound buffer with its stop notification.
#pragma once

#include <platform/dsound.h>

class CAudioInstance {
public:
    // The first copy: decodes the whole Ogg data. Null when the data is no Ogg Vorbis stream
    // or DirectSound cannot make the buffer.
    static CAudioInstance* FromData(IDirectSound* dsound, const BYTE* data, DWORD size);
    // A copy sharing source's samples with a play state of its own; null when DirectSound
    // cannot duplicate the buffer.
    static CAudioInstance* Duplicate(IDirectSound* dsound, const CAudioInstance& source);

    // From the beginning; nothing while the buffer plays.
    void Play(bool loop);
    void SetVolume(float volume);
    void SetPan(float pan);
    bool IsPlaying() const;
    // Releases the buffer and deletes the copy.
    void Release();

    IDirectSoundBuffer* buffer;
    IDirectSoundNotify* notify;
    DSBPOSITIONNOTIFY stopNotify;
    HANDLE stopEvent;
    bool paused;
    bool loop;

private:
    // Takes buffer over and sets up its stop notification; null when no event can be made.
    static CAudioInstance* WithBuffer(IDirectSoundBuffer* buffer);
    explicit CAudioInstance(IDirectSoundBuffer* buffer, HANDLE stopEvent);
    ~CAudioInstance() = default;
};
