/*
 * Implements the primary buffer as a view of the shared AudioOutput: its format and 3D listener
 * live in the output, so primary buffers made by one device see the same values. No sample data is
 * held here, which is why playing and stopping succeed without effect while locking, positioning
 * and volume calls return fixed errors. Listener setters go through SetListener, which always
 * updates the pending settings and, for immediate calls, the current ones too; getters read the
 * current ones. Access to the output's state takes its controls lock.
 */
#include "primary_buffer.h"

#include "fault_hook.h"
#include "not_implemented.h"
#include "wave_format.h"

#include <platform/debug_channel.h>

namespace dsound {

using platform::DebugCall;
using platform::DebugChannel;

// DSBCAPS_LOCSOFTWARE is added to whatever the caller asked for, so GetCaps reports a software
// buffer.
PrimaryBuffer::PrimaryBuffer(std::shared_ptr<AudioOutput> out, DWORD flags)
    : output(std::move(out)), flags(flags | DSBCAPS_LOCSOFTWARE)
{
}

HRESULT PrimaryBuffer::QueryInterface(REFIID riid, void** object)
{
    const DebugCall call(DebugChannel::dsound, "IUnknown::QueryInterface", riid, object);
    if (!object)
        return call.Failed(E_POINTER);
    *object = nullptr;
    // The class has two interface bases, each with its own IUnknown part, so the cast must name
    // the base before the pointer becomes a void pointer. IUnknown is answered through
    // IDirectSoundBuffer whichever interface was asked, which keeps the object's COM identity the
    // same. The listener is offered only to a buffer created with DSBCAPS_CTRL3D.
    if (riid == IID_IUnknown || riid == IID_IDirectSoundBuffer)
        *object = static_cast<IDirectSoundBuffer*>(this);
    else if (riid == IID_IDirectSound3DListener && (flags & DSBCAPS_CTRL3D))
        *object = static_cast<IDirectSound3DListener*>(this);
    else
        return call.Failed(E_NOINTERFACE);
    AddRef();
    return S_OK;
}

ULONG PrimaryBuffer::AddRef() { return ++references; }

ULONG PrimaryBuffer::Release()
{
    // Both interfaces share this one counter, so the object lives until the last reference through
    // either is released.
    const ULONG left = --references;
    if (left == 0)
        delete this;
    return left;
}

HRESULT PrimaryBuffer::GetCaps(LPDSBCAPS caps)
{
    const DebugCall call(DebugChannel::dsound, "IDirectSoundBuffer::GetCaps", caps);
    if (!caps || caps->dwSize != sizeof(DSBCAPS))
        return call.Failed(DSERR_INVALIDPARAM);
    // SetFormat can replace the format from another thread, so the byte rate is read under the
    // lock. For 44100 Hz 16-bit stereo it is 44100 * 4 = 176400 bytes.
    std::lock_guard controls(output->controls);
    caps->dwFlags = flags;
    // One second of the output format.
    caps->dwBufferBytes = output->primaryFormat.nAvgBytesPerSec;
    caps->dwUnlockTransferRate = 0;
    caps->dwPlayCpuOverhead = 0;
    return DS_OK;
}

HRESULT PrimaryBuffer::GetCurrentPosition(LPDWORD, LPDWORD) { return DSERR_PRIOLEVELNEEDED; }

HRESULT PrimaryBuffer::GetFormat(LPWAVEFORMATEX format, DWORD sizeAllocated, LPDWORD sizeWritten)
{
    const DebugCall call(DebugChannel::dsound, "IDirectSoundBuffer::GetFormat", format, sizeAllocated, sizeWritten);
    // Either pointer may be null but not both: a null format with a size pointer asks only for the
    // size needed.
    if (!format && !sizeWritten)
        return call.Failed(DSERR_INVALIDPARAM);
    if (format) {
        // A short destination is refused instead of being given a truncated format, and the size
        // is then not written either.
        if (sizeAllocated < sizeof(WAVEFORMATEX))
            return call.Failed(DSERR_INVALIDPARAM);
        std::lock_guard controls(output->controls);
        *format = output->primaryFormat;
    }
    if (sizeWritten)
        *sizeWritten = sizeof(WAVEFORMATEX);
    return DS_OK;
}

HRESULT PrimaryBuffer::GetVolume(LPLONG) { return DSERR_CONTROLUNAVAIL; }
HRESULT PrimaryBuffer::GetPan(LPLONG) { return DSERR_CONTROLUNAVAIL; }
HRESULT PrimaryBuffer::GetFrequency(LPDWORD) { return DSERR_CONTROLUNAVAIL; }

HRESULT PrimaryBuffer::GetStatus(LPDWORD status)
{
    const DebugCall call(DebugChannel::dsound, "IDirectSoundBuffer::GetStatus", status);
    if (!status)
        return call.Failed(DSERR_INVALIDPARAM);
    // The device plays all the time.
    *status = DSBSTATUS_PLAYING | DSBSTATUS_LOOPING;
    return DS_OK;
}

HRESULT PrimaryBuffer::Initialize(LPDIRECTSOUND, LPCDSBUFFERDESC) { return DSERR_ALREADYINITIALIZED; }

// Writing the output directly needs DSSCL_WRITEPRIMARY, which the mixer never hands out.
HRESULT PrimaryBuffer::Lock(DWORD, DWORD, LPVOID*, LPDWORD, LPVOID*, LPDWORD, DWORD) { return DSERR_PRIOLEVELNEEDED; }
HRESULT PrimaryBuffer::Play(DWORD, DWORD, DWORD) { return DS_OK; }
HRESULT PrimaryBuffer::SetCurrentPosition(DWORD) { return DSERR_INVALIDCALL; }

HRESULT PrimaryBuffer::SetFormat(LPCWAVEFORMATEX format)
{
    const DebugCall call(DebugChannel::dsound, "IDirectSoundBuffer::SetFormat", format);
    if (!format)
        return call.Failed(DSERR_INVALIDPARAM);
    // The checks run in a fixed order: format, failure set by a test, then cooperative level. A
    // test's failure is therefore seen even when the level is too low, but not when the format is
    // unplayable.
    if (!IsPlayablePcm(*format))
        return call.Failed(DSERR_BADFORMAT);
    if (const HRESULT fault = InjectedFault(DSoundTestCall::SetPrimaryFormat); FAILED(fault))
        return call.Failed(fault, "as the test asked");
    std::lock_guard controls(output->controls);
    if (output->cooperativeLevel < DSSCL_PRIORITY)
        return call.Failed(DSERR_PRIOLEVELNEEDED);
    // The mixer resamples every buffer to the device's own rate; the format is kept for GetFormat.
    output->primaryFormat = *format;
    // Only the fixed WAVEFORMATEX part is stored, so the size of any extension must not survive: a
    // reader would look for bytes that were not copied.
    output->primaryFormat.cbSize = 0;
    return DS_OK;
}

HRESULT PrimaryBuffer::SetVolume(LONG) { return DSERR_CONTROLUNAVAIL; }
HRESULT PrimaryBuffer::SetPan(LONG) { return DSERR_CONTROLUNAVAIL; }
HRESULT PrimaryBuffer::SetFrequency(DWORD) { return DSERR_CONTROLUNAVAIL; }
HRESULT PrimaryBuffer::Stop() { return DS_OK; }
HRESULT PrimaryBuffer::Unlock(LPVOID, DWORD, LPVOID, DWORD) { return DSERR_INVALIDCALL; }
HRESULT PrimaryBuffer::Restore() { return DS_OK; }

// The setter may run twice, once on each copy of the settings, so it must give the same result
// each time and is not forwarded as an rvalue. Writing the pending copy in both cases keeps an
// older deferred value from outliving a newer immediate one: a rolloff of 2 deferred and then 1
// set immediately leaves 1 in both copies. Other deferred settings stay pending.
template <class F>
HRESULT PrimaryBuffer::SetListener(DWORD apply, F&& set)
{
    if (apply != DS3D_IMMEDIATE && apply != DS3D_DEFERRED)
        return DSERR_INVALIDPARAM;
    std::lock_guard controls(output->controls);
    set(output->pendingListener);
    if (apply == DS3D_IMMEDIATE) {
        set(output->listener);
        // Must follow the update of the current listener, and runs with the controls lock still
        // held.
        output->Apply3D();
    }
    return DS_OK;
}

// Deferred values are not visible here until they are committed, since only the current listener
// is read.
template <class T, class F>
HRESULT PrimaryBuffer::GetListener(T* out, F&& get)
{
    if (!out)
        return DSERR_INVALIDPARAM;
    std::lock_guard controls(output->controls);
    *out = get(output->listener);
    return DS_OK;
}

HRESULT PrimaryBuffer::GetAllParameters(LPDS3DLISTENER parameters)
{
    return NotImplemented("IDirectSound3DListener::GetAllParameters", parameters);
}

HRESULT PrimaryBuffer::GetDistanceFactor(D3DVALUE* factor)
{
    return GetListener(factor, [](const ListenerParams& l) { return l.distanceFactor; });
}

HRESULT PrimaryBuffer::GetDopplerFactor(D3DVALUE* factor)
{
    return GetListener(factor, [](const ListenerParams& l) { return l.dopplerFactor; });
}

HRESULT PrimaryBuffer::GetOrientation(D3DVECTOR* front, D3DVECTOR* top)
{
    const DebugCall call(DebugChannel::dsound, "IDirectSound3DListener::GetOrientation", front, top);
    // The second pointer is checked first, so that a null one fails before anything is written to
    // front; GetListener checks front itself.
    if (!top)
        return call.Failed(DSERR_INVALIDPARAM);
    const HRESULT hr = GetListener(front, [](const ListenerParams& l) { return l.front; });
    return FAILED(hr) ? hr : GetListener(top, [](const ListenerParams& l) { return l.top; });
}

HRESULT PrimaryBuffer::GetPosition(D3DVECTOR* position)
{
    return GetListener(position, [](const ListenerParams& l) { return l.position; });
}

HRESULT PrimaryBuffer::GetRolloffFactor(D3DVALUE* factor)
{
    return GetListener(factor, [](const ListenerParams& l) { return l.rolloffFactor; });
}

HRESULT PrimaryBuffer::GetVelocity(D3DVECTOR* velocity)
{
    return GetListener(velocity, [](const ListenerParams& l) { return l.velocity; });
}

HRESULT PrimaryBuffer::SetAllParameters(LPCDS3DLISTENER parameters, DWORD apply)
{
    return NotImplemented("IDirectSound3DListener::SetAllParameters", parameters, apply);
}

HRESULT PrimaryBuffer::SetDistanceFactor(D3DVALUE factor, DWORD apply)
{
    const DebugCall call(DebugChannel::dsound, "IDirectSound3DListener::SetDistanceFactor", factor, apply);
    // Written as a negated comparison so that NaN is refused along with zero and negative factors,
    // because every ordered comparison with NaN is false.
    if (!(factor > 0.0f))
        return call.Failed(DSERR_INVALIDPARAM);
    return SetListener(apply, [&](ListenerParams& l) { l.distanceFactor = factor; });
}

HRESULT PrimaryBuffer::SetDopplerFactor(D3DVALUE factor, DWORD apply)
{
    const DebugCall call(DebugChannel::dsound, "IDirectSound3DListener::SetDopplerFactor", factor, apply);
    // Zero is allowed here, unlike for the distance factor; negative values and NaN are refused.
    if (!(factor >= 0.0f))
        return call.Failed(DSERR_INVALIDPARAM);
    return SetListener(apply, [&](ListenerParams& l) { l.dopplerFactor = factor; });
}

HRESULT PrimaryBuffer::SetOrientation(D3DVALUE frontX, D3DVALUE frontY, D3DVALUE frontZ, D3DVALUE topX, D3DVALUE topY,
                                      D3DVALUE topZ, DWORD apply)
{
    // Both vectors are set in one call of the setter, hence under one lock, so no other holder of
    // the lock finds a new front with an old top.
    return SetListener(apply, [&](ListenerParams& l) {
        l.front = {frontX, frontY, frontZ};
        l.top = {topX, topY, topZ};
    });
}

HRESULT PrimaryBuffer::SetPosition(D3DVALUE x, D3DVALUE y, D3DVALUE z, DWORD apply)
{
    return SetListener(apply, [&](ListenerParams& l) { l.position = {x, y, z}; });
}

HRESULT PrimaryBuffer::SetRolloffFactor(D3DVALUE factor, DWORD apply)
{
    const DebugCall call(DebugChannel::dsound, "IDirectSound3DListener::SetRolloffFactor", factor, apply);
    if (!(factor >= 0.0f))
        return call.Failed(DSERR_INVALIDPARAM);
    return SetListener(apply, [&](ListenerParams& l) { l.rolloffFactor = factor; });
}

HRESULT PrimaryBuffer::SetVelocity(D3DVALUE x, D3DVALUE y, D3DVALUE z, DWORD apply)
{
    return SetListener(apply, [&](ListenerParams& l) { l.velocity = {x, y, z}; });
}

HRESULT PrimaryBuffer::CommitDeferredSettings()
{
    // The lock is taken here, as SetListener does around Apply3D, so no setter can change the
    // pending settings during the commit.
    std::lock_guard controls(output->controls);
    output->CommitDeferred();
    return DS_OK;
}

} // namespace dsound
