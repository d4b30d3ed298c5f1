/*
 * Builds an instance from a duplicated buffer and the 3D interface queried from it; Destroy gives
 * both back and frees the object.
 */
#include <audio/CAudio3DInstance.h>

CAudio3DInstance* CAudio3DInstance::Create(CAudio3DSound* owner, IDirectSound* dsound, IDirectSoundBuffer* source)
{
    IDirectSoundBuffer* buffer = nullptr;
    if (FAILED(dsound->DuplicateSoundBuffer(source, &buffer)))
        return nullptr;
    IDirectSound3DBuffer* buffer3D = nullptr;
    if (FAILED(buffer->QueryInterface(IID_IDirectSound3DBuffer, reinterpret_cast<void**>(&buffer3D)))) {
        buffer->Release();
        return nullptr;
    }
    // Deferred, so the distances take effect when the listener commits its deferred settings.
    buffer3D->SetMinDistance(10.0f, DS3D_DEFERRED);
    buffer3D->SetMaxDistance(1000.0f, DS3D_DEFERRED);
    return new CAudio3DInstance(buffer, buffer3D, owner);
}

CAudio3DInstance::CAudio3DInstance(IDirectSoundBuffer* buffer, IDirectSound3DBuffer* buffer3D, CAudio3DSound* owner)
    : buffer(buffer), buffer3D(buffer3D), owner(owner)
{
}

// Leaves the owner's instanceList alone, so the caller must unlink the instance itself.
void CAudio3DInstance::Destroy()
{
    buffer3D->Release();
    buffer->Release();
    delete this;
}
