/*
 * Decodes the sound into one buffer that each instance duplicates, and lists the instances so that
 * the destructor can destroy those still left.
 */
#include <audio/CAudio3DSound.h>

#include <audio/OggPcm.h>

CAudio3DSound* CAudio3DSound::Create(IDirectSound* dsound, const BYTE* data, DWORD size)
{
    IDirectSoundBuffer* buffer = DecodeOggSound(dsound, data, size, DSBCAPS_CTRL3D);
    return buffer ? new CAudio3DSound(dsound, buffer) : nullptr;
}

CAudio3DSound::CAudio3DSound(IDirectSound* dsound, IDirectSoundBuffer* buffer) : dsound(dsound), buffer(buffer) {}

CAudio3DSound::~CAudio3DSound()
{
    while (!instanceList.empty()) {
        // Destroy frees the instance but not its list node, so the node is popped separately.
        instanceList.front()->Destroy();
        instanceList.pop_front();
    }
    buffer->Release();
}

CAudio3DInstance* CAudio3DSound::CreateInstance()
{
    CAudio3DInstance* instance = CAudio3DInstance::Create(this, dsound, buffer);
    if (instance)
        instanceList.push_back(instance);
    return instance;
}

void CAudio3DSound::DeleteInstance(CAudio3DInstance* instance)
{
    // Unlinked first, so the destructor cannot destroy it a second time.
    instanceList.remove(instance);
    instance->Destroy();
}
