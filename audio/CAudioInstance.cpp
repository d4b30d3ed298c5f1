/*
 * Wraps one DirectSound buffer as a playable copy. Decoding and duplicating both end in
 * WithBuffer, which takes over the buffer and gives it a stop event that the constructor
 * registers. Release frees everything and the object itself, so it must be the last call.
 */
#include <audio/CAudioInstance.h>

#include <audio/AudioLevels.h>
#include <audio/OggPcm.h>

#include <platform/win32.h>

CAudioInstance* CAudioInstance::FromData(IDirectSound* dsound, const BYTE* data, DWORD size)
{
    IDirectSoundBuffer* buffer = DecodeOggSound(dsound, data, size, kSoundBufferFlags);
    return buffer ? WithBuffer(buffer) : nullptr;
}

CAudioInstance* CAudioInstance::Duplicate(IDirectSound* dsound, const CAudioInstance& source)
{
    IDirectSoundBuffer* buffer = nullptr;
    if (FAILED(dsound->DuplicateSoundBuffer(source.buffer, &buffer)))
        return nullptr;
    return WithBuffer(buffer);
}

CAudioInstance* CAudioInstance::WithBuffer(IDirectSoundBuffer* buffer)
{
    // Auto-reset and unsignalled at first: one satisfied wait uses up one stop.
    HANDLE stopEvent = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    if (!stopEvent) {
        buffer->Release();
        return nullptr;
    }
    return new CAudioInstance(buffer, stopEvent);
}

CAudioInstance::CAudioInstance(IDirectSoundBuffer* buffer, HANDLE stopEvent)
    : buffer(buffer), notify(nullptr), stopNotify{DSBPN_OFFSETSTOP, stopEvent}, stopEvent(stopEvent), paused(false),
      loop(false)
{
    // DirectSound accepts notification positions only while the buffer is stopped, as a new one
    // is. Without the interface the copy still plays, but no stop is signalled.
    if (SUCCEEDED(buffer->QueryInterface(IID_IDirectSoundNotify, reinterpret_cast<void**>(&notify))))
        notify->SetNotificationPositions(1, &stopNotify);
    else
        notify = nullptr;
}

void CAudioInstance::Play(bool looping)
{
    if (IsPlaying())
        return;
    // Kept because CAudioStatic's Resume needs it to choose the play flag again.
    loop = looping;
    paused = false;
    // Stopping a buffer keeps its place, so without this a paused copy would start in the middle.
    buffer->SetCurrentPosition(0);
    buffer->Play(0, 0, looping ? DSBPLAY_LOOPING : 0);
}

void CAudioInstance::SetVolume(float volume) { buffer->SetVolume(StaticCopyVolume(volume)); }

void CAudioInstance::SetPan(float pan) { buffer->SetPan(SoundPan(pan)); }

bool CAudioInstance::IsPlaying() const
{
    DWORD status = 0;
    return SUCCEEDED(buffer->GetStatus(&status)) && (status & DSBSTATUS_PLAYING);
}

void CAudioInstance::Release()
{
    if (notify)
        notify->Release();
    CloseHandle(stopEvent);
    buffer->Release();
    delete this;
}
