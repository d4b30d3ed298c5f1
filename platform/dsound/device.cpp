/*
 * Opens the audio output and makes the COM objects that work on it. DirectSoundCreate opens one
 * AudioOutput and gives it to a Device, which passes the same shared output to each buffer it
 * creates. The cooperative level is kept in that output rather than in the Device, because
 * PrimaryBuffer::SetFormat has to read it, and both sides hold the output's controls lock. Calls
 * that return an object null the caller's pointer before their later checks, so a failure after
 * that point leaves no stale pointer behind.
 */
#include "device.h"

#include "fault_hook.h"
#include "not_implemented.h"
#include "primary_buffer.h"
#include "sound_buffer.h"

#include <platform/debug_channel.h>

namespace dsound {

using platform::DebugCall;
using platform::DebugChannel;

Device::Device(std::shared_ptr<AudioOutput> out) : output(std::move(out)) {}

HRESULT Device::QueryInterface(REFIID riid, void** object)
{
    const DebugCall call(DebugChannel::dsound, "IUnknown::QueryInterface", riid, object);
    if (!object)
        return call.Failed(E_POINTER);
    *object = nullptr;
    // Both identifiers are answered with the same IDirectSound pointer, and the reference is added
    // only once the request has succeeded.
    if (riid != IID_IUnknown && riid != IID_IDirectSound)
        return call.Failed(E_NOINTERFACE);
    *object = static_cast<IDirectSound*>(this);
    AddRef();
    return S_OK;
}

ULONG Device::AddRef() { return ++references; }

ULONG Device::Release()
{
    // The new count is kept in a local because the object, and its counter with it, may be gone by
    // the time of the return.
    const ULONG left = --references;
    if (left == 0)
        delete this;
    return left;
}

HRESULT Device::CreateSoundBuffer(LPCDSBUFFERDESC desc, LPDIRECTSOUNDBUFFER* buffer, LPUNKNOWN outer)
{
    const DebugCall call(DebugChannel::dsound, "IDirectSound::CreateSoundBuffer", desc, buffer, outer);
    if (!buffer)
        return call.Failed(DSERR_INVALIDPARAM);
    *buffer = nullptr;
    if (outer)
        return call.Failed(DSERR_NOAGGREGATION);
    // Two structure sizes are accepted, the full one and the shorter DSBUFFERDESC1. This check
    // also bounds the copy below, which takes its length from the caller.
    if (!desc || (desc->dwSize != sizeof(DSBUFFERDESC) && desc->dwSize != sizeof(DSBUFFERDESC1)))
        return call.Failed(DSERR_INVALIDPARAM);
    // Zeroed first, so that the fields a DSBUFFERDESC1 caller did not supply read as zero.
    DSBUFFERDESC full{};
    std::memcpy(&full, desc, desc->dwSize);
    // A failure set by a test is returned before the primary buffer's size and format are checked,
    // so it wins over DSERR_INVALIDPARAM.
    if (full.dwFlags & DSBCAPS_PRIMARYBUFFER) {
        const HRESULT fault = InjectedFault((full.dwFlags & DSBCAPS_CTRL3D) ? DSoundTestCall::CreatePrimary3DBuffer
                                                                            : DSoundTestCall::CreatePrimaryBuffer);
        if (FAILED(fault))
            return call.Failed(fault, "as the test asked");
    }

    if (full.dwFlags & DSBCAPS_PRIMARYBUFFER) {
        // A primary buffer takes neither a size nor a format from its description; the format is
        // set later through PrimaryBuffer::SetFormat.
        if (full.dwBufferBytes != 0 || full.lpwfxFormat)
            return call.Failed(DSERR_INVALIDPARAM);
        *buffer = new PrimaryBuffer(output, full.dwFlags);
        return DS_OK;
    }
    SoundBuffer* made = nullptr;
    const HRESULT hr = SoundBuffer::Create(output, full, &made);
    if (SUCCEEDED(hr))
        *buffer = made;
    return call.Result(hr);
}

HRESULT Device::GetCaps(LPDSCAPS caps) { return NotImplemented("IDirectSound::GetCaps", caps); }

HRESULT Device::DuplicateSoundBuffer(LPDIRECTSOUNDBUFFER original, LPDIRECTSOUNDBUFFER* duplicate)
{
    const DebugCall call(DebugChannel::dsound, "IDirectSound::DuplicateSoundBuffer", original, duplicate);
    if (!original || !duplicate)
        return call.Failed(DSERR_INVALIDPARAM);
    *duplicate = nullptr;
    // Only secondary buffers of this stand-in can be duplicated; the primary buffer cannot.
    const auto* source = dynamic_cast<const SoundBuffer*>(original);
    // The cast yields null for a primary buffer, which is how it is refused.
    if (!source)
        return call.Failed(DSERR_INVALIDCALL);
    *duplicate = SoundBuffer::Duplicate(*source);
    return DS_OK;
}

HRESULT Device::SetCooperativeLevel(HWND, DWORD level)
{
    const DebugCall call(DebugChannel::dsound, "IDirectSound::SetCooperativeLevel", level);
    if (level < DSSCL_NORMAL || level > DSSCL_WRITEPRIMARY)
        return call.Failed(DSERR_INVALIDPARAM);
    if (const HRESULT fault = InjectedFault(DSoundTestCall::SetCooperativeLevel); FAILED(fault))
        return call.Failed(fault, "as the test asked");
    // PrimaryBuffer::SetFormat compares this level under the same lock, so a change applies to
    // primary buffers that already exist.
    std::lock_guard controls(output->controls);
    output->cooperativeLevel = level;
    return DS_OK;
}

HRESULT Device::Compact() { return DS_OK; }
HRESULT Device::GetSpeakerConfig(LPDWORD config) { return NotImplemented("IDirectSound::GetSpeakerConfig", config); }
HRESULT Device::SetSpeakerConfig(DWORD config) { return NotImplemented("IDirectSound::SetSpeakerConfig", config); }
HRESULT Device::Initialize(const GUID*) { return DSERR_ALREADYINITIALIZED; }

} // namespace dsound

HRESULT WINAPI DirectSoundCreate(const GUID* device, LPDIRECTSOUND* dsound, LPUNKNOWN outer)
{
    const platform::DebugCall call(platform::DebugChannel::dsound, "DirectSoundCreate", device, dsound, outer);
    if (!dsound)
        return call.Failed(DSERR_INVALIDPARAM);
    *dsound = nullptr;
    if (outer)
        return call.Failed(DSERR_NOAGGREGATION);
    // Only the default device exists.
    if (device && *device != GUID{})
        return call.Failed(DSERR_NODRIVER);
    std::shared_ptr<dsound::AudioOutput> output;
    const HRESULT hr = dsound::AudioOutput::Open(output);
    // On failure the caller's pointer is still the null stored above, and no Device has been made.
    if (FAILED(hr))
        return call.Failed(hr);
    *dsound = new dsound::Device(std::move(output));
    return DS_OK;
}
