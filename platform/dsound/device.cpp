#include "device.h"

#include "primary_buffer.h"
#include "sound_buffer.h"

namespace dsound {

Device::Device(std::shared_ptr<AudioOutput> out) : output(std::move(out)) {}

HRESULT Device::QueryInterface(REFIID riid, void** object)
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    if (riid != IID_IUnknown && riid != IID_IDirectSound)
        return E_NOINTERFACE;
    *object = static_cast<IDirectSound*>(this);
    AddRef();
    return S_OK;
}

ULONG Device::AddRef() { return ++references; }

ULONG Device::Release()
{
    const ULONG left = --references;
    if (left == 0)
        delete this;
    return left;
}

HRESULT Device::CreateSoundBuffer(LPCDSBUFFERDESC desc, LPDIRECTSOUNDBUFFER* buffer, LPUNKNOWN outer)
{
    if (!buffer)
        return DSERR_INVALIDPARAM;
    *buffer = nullptr;
    if (outer)
        return DSERR_NOAGGREGATION;
    if (!desc || (desc->dwSize != sizeof(DSBUFFERDESC) && desc->dwSize != sizeof(DSBUFFERDESC1)))
        return DSERR_INVALIDPARAM;
    DSBUFFERDESC full{};
    std::memcpy(&full, desc, desc->dwSize);

    if (full.dwFlags & DSBCAPS_PRIMARYBUFFER) {
        if (full.dwBufferBytes != 0 || full.lpwfxFormat)
            return DSERR_INVALIDPARAM;
        *buffer = new PrimaryBuffer(output, full.dwFlags);
        return DS_OK;
    }
    SoundBuffer* made = nullptr;
    const HRESULT hr = SoundBuffer::Create(output, full, &made);
    if (SUCCEEDED(hr))
        *buffer = made;
    return hr;
}

HRESULT Device::GetCaps(LPDSCAPS) { return DSERR_UNSUPPORTED; }

HRESULT Device::DuplicateSoundBuffer(LPDIRECTSOUNDBUFFER original, LPDIRECTSOUNDBUFFER* duplicate)
{
    if (!original || !duplicate)
        return DSERR_INVALIDPARAM;
    *duplicate = nullptr;
    // Only secondary buffers of this stand-in can be duplicated; the primary buffer cannot.
    const auto* source = dynamic_cast<const SoundBuffer*>(original);
    if (!source)
        return DSERR_INVALIDCALL;
    *duplicate = SoundBuffer::Duplicate(*source);
    return DS_OK;
}

HRESULT Device::SetCooperativeLevel(HWND, DWORD level)
{
    if (level < DSSCL_NORMAL || level > DSSCL_WRITEPRIMARY)
        return DSERR_INVALIDPARAM;
    std::lock_guard controls(output->controls);
    output->cooperativeLevel = level;
    return DS_OK;
}

HRESULT Device::Compact() { return DS_OK; }
HRESULT Device::GetSpeakerConfig(LPDWORD) { return DSERR_UNSUPPORTED; }
HRESULT Device::SetSpeakerConfig(DWORD) { return DSERR_UNSUPPORTED; }
HRESULT Device::Initialize(const GUID*) { return DSERR_ALREADYINITIALIZED; }

} // namespace dsound

HRESULT WINAPI DirectSoundCreate(const GUID* device, LPDIRECTSOUND* dsound, LPUNKNOWN outer)
{
    if (!dsound)
        return DSERR_INVALIDPARAM;
    *dsound = nullptr;
    if (outer)
        return DSERR_NOAGGREGATION;
    // Only the default device exists.
    if (device && *device != GUID{})
        return DSERR_NODRIVER;
    std::shared_ptr<dsound::AudioOutput> output;
    const HRESULT hr = dsound::AudioOutput::Open(output);
    if (FAILED(hr))
        return hr;
    *dsound = new dsound::Device(std::move(output));
    return DS_OK;
}
