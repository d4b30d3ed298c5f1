// One positioned copy of a 3D sound: a duplicate of the sound's buffer with its own place.
#pragma once

#include <platform/dsound.h>

class CAudio3DSound;

class CAudio3DInstance {
public:
    // Duplicates source, with a minimum distance of 10 and a maximum of 1,000 (both deferred);
    // null when DirectSound cannot duplicate it or gives no 3D interface.
    static CAudio3DInstance* Create(CAudio3DSound* owner, IDirectSound* dsound, IDirectSoundBuffer* source);
    // Releases both interfaces (the copy stops) and deletes the instance.
    void Destroy();

    IDirectSoundBuffer* buffer;
    IDirectSound3DBuffer* buffer3D;
    CAudio3DSound* owner;

private:
    CAudio3DInstance(IDirectSoundBuffer* buffer, IDirectSound3DBuffer* buffer3D, CAudio3DSound* owner);
    ~CAudio3DInstance() = default;
};
