// A positional sound: decoded whole into a buffer with 3D control, played through any number
// of instances, each with its own position and velocity.
#pragma once

#include <audio/CAudio3DInstance.h>

#include <list>

class CAudio3DSound {
public:
    // Null when the data is no Ogg Vorbis stream or its buffer cannot be made; the data is not
    // needed after the call.
    static CAudio3DSound* Create(IDirectSound* dsound, const BYTE* data, DWORD size);
    // Deletes every instance (they stop), then releases the buffer.
    ~CAudio3DSound();

    CAudio3DSound(const CAudio3DSound&) = delete;
    CAudio3DSound& operator=(const CAudio3DSound&) = delete;

    // A new instance appended to instanceList; null when it cannot be made.
    CAudio3DInstance* CreateInstance();
    // Takes instance out of instanceList and destroys it.
    void DeleteInstance(CAudio3DInstance* instance);

    IDirectSound* dsound;  // not owned
    IDirectSoundBuffer* buffer;
    std::list<CAudio3DInstance*> instanceList;

private:
    CAudio3DSound(IDirectSound* dsound, IDirectSoundBuffer* buffer);
};
