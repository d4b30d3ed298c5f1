/*
 * Implements a DirectSound buffer as a COM object that drives one voice in the output's software
 * mixer. Calls that start, stop or move playback change the voice inside the mixer's Locked, while
 * volume, pan and 3D settings stay in the buffer under output->controls. ApplyGains joins the two:
 * it turns those settings into a left and a right gain and hands them to the voice. It takes the
 * mixer's lock while controls is held, so code here must take controls first and must not take it
 * from inside a Locked callback. Samples are shared between duplicates through SampleData, and the
 * last Release deletes the object.
 */
#include "sound_buffer.h"

#include "not_implemented.h"
#include "wave_format.h"

#include <platform/debug_channel.h>

#include <algorithm>
#include <cmath>
#include <new>

namespace dsound {

using platform::DebugCall;
using platform::DebugChannel;
namespace {

// Set3D refuses other values before it touches either set of 3D settings.
bool ValidApply(DWORD apply) { return apply == DS3D_IMMEDIATE || apply == DS3D_DEFERRED; }

} // namespace

// On success the caller receives the one reference that the object starts with; on failure *buffer
// is left as it was.
HRESULT SoundBuffer::Create(const std::shared_ptr<AudioOutput>& output, const DSBUFFERDESC& desc, SoundBuffer** buffer)
{
    // The null format has to be refused first, since the next statement dereferences it.
    if (!desc.lpwfxFormat || desc.dwBufferBytes < DSBSIZE_MIN || desc.dwBufferBytes > DSBSIZE_MAX)
        return DSERR_INVALIDPARAM;
    const WAVEFORMATEX& format = *desc.lpwfxFormat;
    if (!IsPlayablePcm(format))
        return DSERR_BADFORMAT;
    // Only whole frames are accepted, so the frame count in the constructor has no remainder. With
    // 16-bit stereo, 4 bytes a frame, 4000 bytes pass and 4002 do not.
    if (desc.dwBufferBytes % format.nBlockAlign != 0)
        return DSERR_INVALIDPARAM;
    // Every buffer is mixed in software.
    const DWORD flags = (desc.dwFlags & ~DSBCAPS_LOCHARDWARE) | DSBCAPS_LOCSOFTWARE;
    auto* made = new (std::nothrow) SoundBuffer(output, flags, format, std::make_shared<SampleData>(desc.dwBufferBytes));
    if (!made)
        return DSERR_OUTOFMEMORY;
    *buffer = made;
    return DS_OK;
}

// The copy gets a voice of its own but holds the same SampleData, so the samples outlive the
// original. Play state, position and notifications are not carried over.
SoundBuffer* SoundBuffer::Duplicate(const SoundBuffer& original)
{
    auto* copy = new SoundBuffer(original.output, original.flags, original.format, original.voice->samples);
    // Taken after the copy is built, because the constructor locks the controls itself for a 3D
    // buffer.
    std::lock_guard controls(original.output->controls);
    copy->volume = original.volume;
    copy->pan = original.pan;
    copy->current3D = original.current3D;
    copy->pending3D = original.pending3D;
    // The frequency lives in the voice and not among the controls, so it is read under the mixer's
    // lock.
    copy->voice->frequency = original.output->GetMixer().Locked([&] { return original.voice->frequency; });
    // The constructor could know only the default volume, pan and place, so the gains are worked
    // out again from the copied ones.
    copy->ApplyGains();
    return copy;
}

SoundBuffer::SoundBuffer(std::shared_ptr<AudioOutput> out, DWORD flags, const WAVEFORMATEX& format,
                         std::shared_ptr<SampleData> samples)
    : output(std::move(out)), flags(flags), format(format), voice(std::make_shared<Voice>())
{
    voice->samples = std::move(samples);
    voice->format = {format.nChannels, format.wBitsPerSample, format.nSamplesPerSec, format.nBlockAlign};
    // For example, 8820 bytes of 16-bit stereo make 8820 / 4 = 2205 frames.
    voice->frames = voice->samples->Size() / format.nBlockAlign;
    voice->frequency = format.nSamplesPerSec;
    // The voice is filled in before this call, since the mixer can reach it from here on.
    output->GetMixer().Add(voice);
    if (flags & DSBCAPS_CTRL3D) {
        // sources3D holds plain pointers that own nothing, so the destructor has to take this one
        // out again. The gains are set at once because even the default place goes through
        // SpatialGain.
        std::lock_guard controls(output->controls);
        output->sources3D.push_back(this);
        ApplyGains();
    }
}

// Reached through Release once the count is zero. The voice leaves the mixer first, then a 3D
// buffer leaves the list under the same flag test that put it there.
SoundBuffer::~SoundBuffer()
{
    output->GetMixer().Remove(voice.get());
    if (flags & DSBCAPS_CTRL3D) {
        std::lock_guard controls(output->controls);
        std::erase(output->sources3D, this);
    }
}

// The creation flags decide which interfaces exist: notifications need DSBCAPS_CTRLPOSITIONNOTIFY
// and the 3D interface needs DSBCAPS_CTRL3D. Each cast picks the base that matches the requested
// interface, as the three bases sit at different addresses in the object. IUnknown goes through
// IDirectSoundBuffer, so a client comparing IUnknown pointers sees one identity.
HRESULT SoundBuffer::QueryInterface(REFIID riid, void** object)
{
    const DebugCall call(DebugChannel::dsound, "IUnknown::QueryInterface", riid, object);
    if (!object)
        return call.Failed(E_POINTER);
    *object = nullptr;
    if (riid == IID_IUnknown || riid == IID_IDirectSoundBuffer)
        *object = static_cast<IDirectSoundBuffer*>(this);
    else if (riid == IID_IDirectSoundNotify && (flags & DSBCAPS_CTRLPOSITIONNOTIFY))
        *object = static_cast<IDirectSoundNotify*>(this);
    else if (riid == IID_IDirectSound3DBuffer && (flags & DSBCAPS_CTRL3D))
        *object = static_cast<IDirectSound3DBuffer*>(this);
    else
        return call.Failed(E_NOINTERFACE);
    // The pointer handed out counts as a reference, which the caller gives back with Release.
    AddRef();
    return S_OK;
}

ULONG SoundBuffer::AddRef() { return ++references; }

ULONG SoundBuffer::Release()
{
    // The result is kept in a local because the members are gone after the delete. The decrement
    // is atomic, so just one thread can see zero.
    const ULONG left = --references;
    if (left == 0)
        delete this;
    return left;
}

// The caller must fill in dwSize beforehand. The flags reported are those stored by Create, so
// DSBCAPS_LOCSOFTWARE is set even if the caller asked for hardware.
HRESULT SoundBuffer::GetCaps(LPDSBCAPS caps)
{
    const DebugCall call(DebugChannel::dsound, "IDirectSoundBuffer::GetCaps", caps);
    if (!caps || caps->dwSize != sizeof(DSBCAPS))
        return call.Failed(DSERR_INVALIDPARAM);
    caps->dwFlags = flags;
    caps->dwBufferBytes = voice->samples->Size();
    caps->dwUnlockTransferRate = 0;
    caps->dwPlayCpuOverhead = 0;
    return DS_OK;
}

// Either pointer may be null. The cursor is read once, so both results agree even while the buffer
// plays. Lock uses this call for DSBLOCK_FROMWRITECURSOR.
HRESULT SoundBuffer::GetCurrentPosition(LPDWORD play, LPDWORD write)
{
    // The mixer reads the samples as it plays them, so the write cursor is the play cursor.
    const DWORD cursor = output->GetMixer().Locked([&] { return voice->PlayCursor(); });
    if (play)
        *play = cursor;
    if (write)
        *write = cursor;
    return DS_OK;
}

// A caller may pass a null out to ask just for the size. The stored format is a plain
// WAVEFORMATEX, so the size reported is fixed.
HRESULT SoundBuffer::GetFormat(LPWAVEFORMATEX out, DWORD sizeAllocated, LPDWORD sizeWritten)
{
    const DebugCall call(DebugChannel::dsound, "IDirectSoundBuffer::GetFormat", out, sizeAllocated, sizeWritten);
    if (!out && !sizeWritten)
        return call.Failed(DSERR_INVALIDPARAM);
    if (out) {
        if (sizeAllocated < sizeof(WAVEFORMATEX))
            return call.Failed(DSERR_INVALIDPARAM);
        *out = format;
    }
    if (sizeWritten)
        *sizeWritten = sizeof(WAVEFORMATEX);
    return DS_OK;
}

HRESULT SoundBuffer::GetVolume(LPLONG out)
{
    const DebugCall call(DebugChannel::dsound, "IDirectSoundBuffer::GetVolume", out);
    // The flag is tested before the pointer, so a buffer without this control answers
    // DSERR_CONTROLUNAVAIL even for a null pointer. The other flagged getters keep the same order.
    if (!(flags & DSBCAPS_CTRLVOLUME))
        return call.Failed(DSERR_CONTROLUNAVAIL);
    if (!out)
        return call.Failed(DSERR_INVALIDPARAM);
    std::lock_guard controls(output->controls);
    *out = volume;
    return DS_OK;
}

HRESULT SoundBuffer::GetPan(LPLONG out)
{
    const DebugCall call(DebugChannel::dsound, "IDirectSoundBuffer::GetPan", out);
    if (!(flags & DSBCAPS_CTRLPAN))
        return call.Failed(DSERR_CONTROLUNAVAIL);
    if (!out)
        return call.Failed(DSERR_INVALIDPARAM);
    std::lock_guard controls(output->controls);
    *out = pan;
    return DS_OK;
}

// Unlike volume and pan, the value comes from the voice, hence the mixer's lock and not the
// controls.
HRESULT SoundBuffer::GetFrequency(LPDWORD out)
{
    const DebugCall call(DebugChannel::dsound, "IDirectSoundBuffer::GetFrequency", out);
    if (!(flags & DSBCAPS_CTRLFREQUENCY))
        return call.Failed(DSERR_CONTROLUNAVAIL);
    if (!out)
        return call.Failed(DSERR_INVALIDPARAM);
    *out = output->GetMixer().Locked([&] { return voice->frequency; });
    return DS_OK;
}

HRESULT SoundBuffer::GetStatus(LPDWORD status)
{
    const DebugCall call(DebugChannel::dsound, "IDirectSoundBuffer::GetStatus", status);
    if (!status)
        return call.Failed(DSERR_INVALIDPARAM);
    *status = output->GetMixer().Locked([&] {
        // Stop leaves looping as it was, so the looping bit is reported only together with the
        // playing bit. Both are read under one lock.
        if (!voice->playing)
            return call.Result(DWORD{0});
        return call.Result(DSBSTATUS_PLAYING | (voice->looping ? DSBSTATUS_LOOPING : 0));
    });
    return DS_OK;
}

// Create leaves nothing to set up later, so a second initialization is refused.
HRESULT SoundBuffer::Initialize(LPDIRECTSOUND, LPCDSBUFFERDESC) { return DSERR_ALREADYINITIALIZED; }

// Hands out pointers straight into the shared samples, without a copy, and holds no lock after
// returning. What is written there is therefore seen by this buffer and its duplicates alike.
HRESULT SoundBuffer::Lock(DWORD offset, DWORD bytes, LPVOID* part1, LPDWORD bytes1, LPVOID* part2, LPDWORD bytes2,
                          DWORD lockFlags)
{
    const DebugCall call(DebugChannel::dsound, "IDirectSoundBuffer::Lock", offset, bytes, part1, bytes1, part2, bytes2,
                         lockFlags);
    const DWORD size = voice->samples->Size();
    // The cursor replaces the caller's offset. DSBLOCK_ENTIREBUFFER is handled after it and
    // overrides both the offset and the length.
    if (lockFlags & DSBLOCK_FROMWRITECURSOR)
        GetCurrentPosition(nullptr, &offset);
    if (lockFlags & DSBLOCK_ENTIREBUFFER) {
        offset = 0;
        bytes = size;
    }
    // Refusing an offset at or past the end here keeps size - offset below from wrapping around,
    // as both are unsigned.
    if (!part1 || !bytes1 || offset >= size || bytes == 0 || bytes > size)
        return call.Failed(DSERR_INVALIDPARAM);
    // In a buffer of 200 bytes, offset 150 and length 100 give a first part of 50 bytes; the other
    // 50 start at byte 0.
    const DWORD first = std::min(bytes, size - offset);
    // A range that runs past the end goes on at the start, as the second part.
    if (first < bytes && (!part2 || !bytes2))
        return call.Failed(DSERR_INVALIDPARAM);
    BYTE* data = voice->samples->Bytes();
    *part1 = data + offset;
    *bytes1 = first;
    // Without a wrap the second part is reported as null with zero bytes, so the caller need not
    // compare lengths.
    if (part2)
        *part2 = first < bytes ? data : nullptr;
    if (bytes2)
        *bytes2 = bytes - first;
    return DS_OK;
}

// Playback goes on from the current frame, not from the start. On a buffer that already plays,
// this changes only whether it loops. The first two arguments are ignored.
HRESULT SoundBuffer::Play(DWORD, DWORD, DWORD playFlags)
{
    output->GetMixer().Locked([&] {
        voice->playing = true;
        voice->looping = (playFlags & DSBPLAY_LOOPING) != 0;
    });
    return DS_OK;
}

HRESULT SoundBuffer::SetCurrentPosition(DWORD position)
{
    const DebugCall call(DebugChannel::dsound, "IDirectSoundBuffer::SetCurrentPosition", position);
    if (position >= voice->samples->Size())
        return call.Failed(DSERR_INVALIDPARAM);
    output->GetMixer().Locked([&] {
        // A position inside a frame is rounded down: with 4-byte frames, 4002 gives frame 1000.
        // The phase belonged to the old place and is cleared in the same locked step.
        voice->frame = position / format.nBlockAlign;
        voice->phase = 0;
    });
    return DS_OK;
}

// The format is fixed at creation; the frame size and count in the voice are derived from it.
HRESULT SoundBuffer::SetFormat(LPCWAVEFORMATEX) { return DSERR_INVALIDCALL; }

// The new value is stored and turned into gains under one hold of the controls, so two threads
// setting volume and pan cannot leave the voice with gains that miss one of them.
HRESULT SoundBuffer::SetVolume(LONG value)
{
    const DebugCall call(DebugChannel::dsound, "IDirectSoundBuffer::SetVolume", value);
    if (!(flags & DSBCAPS_CTRLVOLUME))
        return call.Failed(DSERR_CONTROLUNAVAIL);
    if (value < DSBVOLUME_MIN || value > DSBVOLUME_MAX)
        return call.Failed(DSERR_INVALIDPARAM);
    std::lock_guard controls(output->controls);
    volume = value;
    ApplyGains();
    return DS_OK;
}

HRESULT SoundBuffer::SetPan(LONG value)
{
    const DebugCall call(DebugChannel::dsound, "IDirectSoundBuffer::SetPan", value);
    if (!(flags & DSBCAPS_CTRLPAN))
        return call.Failed(DSERR_CONTROLUNAVAIL);
    if (value < DSBPAN_LEFT || value > DSBPAN_RIGHT)
        return call.Failed(DSERR_INVALIDPARAM);
    std::lock_guard controls(output->controls);
    pan = value;
    ApplyGains();
    return DS_OK;
}

HRESULT SoundBuffer::SetFrequency(DWORD frequency)
{
    const DebugCall call(DebugChannel::dsound, "IDirectSoundBuffer::SetFrequency", frequency);
    if (!(flags & DSBCAPS_CTRLFREQUENCY))
        return call.Failed(DSERR_CONTROLUNAVAIL);
    // DSBFREQUENCY_ORIGINAL is zero, below the permitted range, so it is replaced before the range
    // check.
    if (frequency == DSBFREQUENCY_ORIGINAL)
        frequency = format.nSamplesPerSec;
    if (frequency < DSBFREQUENCY_MIN || frequency > DSBFREQUENCY_MAX)
        return call.Failed(DSERR_INVALIDPARAM);
    output->GetMixer().Locked([&] {
        voice->frequency = frequency;
        voice->phase = 0;
    });
    return DS_OK;
}

HRESULT SoundBuffer::Stop()
{
    // The position stays; a buffer that was playing signals its stop notifications.
    std::vector<HANDLE> stopped = output->GetMixer().Locked([&] {
        // Remembered so that a second Stop hands back an empty list and signals nothing.
        const bool wasPlaying = voice->playing;
        voice->playing = false;
        return wasPlaying ? voice->stopEvents : std::vector<HANDLE>{};
    });
    // The handles were copied under the mixer's lock and are signalled after it is released, so
    // waking threads do not find it held.
    AudioOutput::Signal(stopped);
    return DS_OK;
}

// Lock gave out the samples themselves, so there is nothing to write back and the lengths are not
// used.
HRESULT SoundBuffer::Unlock(LPVOID part1, DWORD, LPVOID, DWORD)
{
    const DebugCall call(DebugChannel::dsound, "IDirectSoundBuffer::Unlock", part1);
    return call.Result(part1 ? DS_OK : DSERR_INVALIDPARAM);
}

HRESULT SoundBuffer::Restore() { return DS_OK; }

// Replaces the earlier notifications as a whole; a count of zero clears them. Both lists are built
// first, so a bad offset or a playing buffer leaves the old ones in force.
HRESULT SoundBuffer::SetNotificationPositions(DWORD count, LPCDSBPOSITIONNOTIFY positions)
{
    const DebugCall call(DebugChannel::dsound, "IDirectSoundNotify::SetNotificationPositions", count, positions);
    if (count > 0 && !positions)
        return call.Failed(DSERR_INVALIDPARAM);
    std::vector<DSBPOSITIONNOTIFY> offsets;
    std::vector<HANDLE> stops;
    for (DWORD i = 0; i < count; ++i) {
        // The stop marker is not a real offset and lies beyond the size of any buffer, so it has
        // to be recognised before the range check.
        if (positions[i].dwOffset == DSBPN_OFFSETSTOP)
            stops.push_back(positions[i].hEventNotify);
        else if (positions[i].dwOffset < voice->samples->Size())
            offsets.push_back(positions[i]);
        else
            return call.Failed(DSERR_INVALIDPARAM);
    }
    // Offsets are byte positions, put in ascending order whatever order the caller used. The
    // stable sort keeps entries at the same offset in the caller's order.
    std::stable_sort(offsets.begin(), offsets.end(),
                     [](const DSBPOSITIONNOTIFY& a, const DSBPOSITIONNOTIFY& b) { return a.dwOffset < b.dwOffset; });
    // The playing test and the exchange share one locked step, so a Play from another thread
    // cannot come between them.
    return output->GetMixer().Locked([&] {
        if (voice->playing)
            return call.Failed(DSERR_INVALIDCALL);
        voice->offsets = std::move(offsets);
        voice->stopEvents = std::move(stops);
        return DS_OK;
    });
}

// The gains multiply: volume scales both sides, pan lowers one of them, and for a 3D buffer
// distance and direction scale the result again. Call it after a change to any of these, as the
// voice keeps the old gains until then.
void SoundBuffer::ApplyGains()
{
    const float level = GainFromVolume(volume);
    StereoGain gain = GainFromPan(pan);
    if (flags & DSBCAPS_CTRL3D) {
        // Only current3D counts here; values still waiting in pending3D are not heard.
        const StereoGain place = SpatialGain(output->listener, current3D);
        gain = {gain.left * place.left, gain.right * place.right};
    }
    // Both sides change in one locked step, so the mixer cannot pair a new left gain with an old
    // right one.
    output->GetMixer().Locked([&] {
        voice->gainLeft = level * gain.left;
        voice->gainRight = level * gain.right;
    });
}

// Copies the settings and no more; the voice needs a following ApplyGains to take them up.
void SoundBuffer::CommitDeferred() { current3D = pending3D; }

// The setter runs on pending3D in either case. If an immediate value went only into current3D, the
// next CommitDeferred would overwrite it with the older pending one.
template <class F>
HRESULT SoundBuffer::Set3D(DWORD apply, F&& set)
{
    if (!ValidApply(apply))
        return DSERR_INVALIDPARAM;
    std::lock_guard controls(output->controls);
    set(pending3D);
    // Running the setter again, instead of copying pending3D, changes this one setting and leaves
    // other deferred ones waiting.
    if (apply == DS3D_IMMEDIATE) {
        set(current3D);
        ApplyGains();
    }
    return DS_OK;
}

HRESULT SoundBuffer::GetAllParameters(LPDS3DBUFFER parameters)
{
    return NotImplemented("IDirectSound3DBuffer::GetAllParameters", parameters);
}
HRESULT SoundBuffer::GetConeAngles(LPDWORD inside, LPDWORD outside)
{
    return NotImplemented("IDirectSound3DBuffer::GetConeAngles", inside, outside);
}
HRESULT SoundBuffer::GetConeOrientation(D3DVECTOR* orientation)
{
    return NotImplemented("IDirectSound3DBuffer::GetConeOrientation", orientation);
}
HRESULT SoundBuffer::GetConeOutsideVolume(LPLONG volume)
{
    return NotImplemented("IDirectSound3DBuffer::GetConeOutsideVolume", volume);
}

// The 3D getters answer from current3D, so a deferred value does not show until it is committed.
HRESULT SoundBuffer::GetMaxDistance(D3DVALUE* distance)
{
    const DebugCall call(DebugChannel::dsound, "IDirectSound3DBuffer::GetMaxDistance", distance);
    if (!distance)
        return call.Failed(DSERR_INVALIDPARAM);
    std::lock_guard controls(output->controls);
    *distance = current3D.maxDistance;
    return DS_OK;
}

HRESULT SoundBuffer::GetMinDistance(D3DVALUE* distance)
{
    const DebugCall call(DebugChannel::dsound, "IDirectSound3DBuffer::GetMinDistance", distance);
    if (!distance)
        return call.Failed(DSERR_INVALIDPARAM);
    std::lock_guard controls(output->controls);
    *distance = current3D.minDistance;
    return DS_OK;
}

HRESULT SoundBuffer::GetMode(LPDWORD mode)
{
    const DebugCall call(DebugChannel::dsound, "IDirectSound3DBuffer::GetMode", mode);
    if (!mode)
        return call.Failed(DSERR_INVALIDPARAM);
    std::lock_guard controls(output->controls);
    *mode = current3D.mode;
    return DS_OK;
}

HRESULT SoundBuffer::GetPosition(D3DVECTOR* position)
{
    const DebugCall call(DebugChannel::dsound, "IDirectSound3DBuffer::GetPosition", position);
    if (!position)
        return call.Failed(DSERR_INVALIDPARAM);
    // The lock keeps the three coordinates together; without it a concurrent SetPosition could be
    // read half done.
    std::lock_guard controls(output->controls);
    *position = current3D.position;
    return DS_OK;
}

HRESULT SoundBuffer::GetVelocity(D3DVECTOR* velocity)
{
    const DebugCall call(DebugChannel::dsound, "IDirectSound3DBuffer::GetVelocity", velocity);
    if (!velocity)
        return call.Failed(DSERR_INVALIDPARAM);
    std::lock_guard controls(output->controls);
    *velocity = current3D.velocity;
    return DS_OK;
}

HRESULT SoundBuffer::SetAllParameters(LPCDS3DBUFFER parameters, DWORD apply)
{
    return NotImplemented("IDirectSound3DBuffer::SetAllParameters", parameters, apply);
}
HRESULT SoundBuffer::SetConeAngles(DWORD inside, DWORD outside, DWORD apply)
{
    return NotImplemented("IDirectSound3DBuffer::SetConeAngles", inside, outside, apply);
}
HRESULT SoundBuffer::SetConeOrientation(D3DVALUE x, D3DVALUE y, D3DVALUE z, DWORD apply)
{
    return NotImplemented("IDirectSound3DBuffer::SetConeOrientation", x, y, z, apply);
}
HRESULT SoundBuffer::SetConeOutsideVolume(LONG volume, DWORD apply)
{
    return NotImplemented("IDirectSound3DBuffer::SetConeOutsideVolume", volume, apply);
}

HRESULT SoundBuffer::SetMaxDistance(D3DVALUE distance, DWORD apply)
{
    const DebugCall call(DebugChannel::dsound, "IDirectSound3DBuffer::SetMaxDistance", distance, apply);
    // Written as a negated comparison so that NaN is refused as well as zero and negative values.
    if (!(distance > 0.0f))
        return call.Failed(DSERR_INVALIDPARAM);
    return Set3D(apply, [&](SourceParams& p) { p.maxDistance = distance; });
}

// The minimum may exceed the maximum, as SpatialGain copes with that. A value above zero matters
// because the minimum is a term of the divisor there.
HRESULT SoundBuffer::SetMinDistance(D3DVALUE distance, DWORD apply)
{
    const DebugCall call(DebugChannel::dsound, "IDirectSound3DBuffer::SetMinDistance", distance, apply);
    if (!(distance > 0.0f))
        return call.Failed(DSERR_INVALIDPARAM);
    return Set3D(apply, [&](SourceParams& p) { p.minDistance = distance; });
}

HRESULT SoundBuffer::SetMode(DWORD mode, DWORD apply)
{
    const DebugCall call(DebugChannel::dsound, "IDirectSound3DBuffer::SetMode", mode, apply);
    // The mode is unsigned and DS3DMODE_DISABLE is the highest one, so a single comparison covers
    // the range.
    if (mode > DS3DMODE_DISABLE)
        return call.Failed(DSERR_INVALIDPARAM);
    return Set3D(apply, [&](SourceParams& p) { p.mode = mode; });
}

HRESULT SoundBuffer::SetPosition(D3DVALUE x, D3DVALUE y, D3DVALUE z, DWORD apply)
{
    return Set3D(apply, [&](SourceParams& p) { p.position = {x, y, z}; });
}

// Stored for GetVelocity and the commit; SpatialGain does not read it, so the gains come out
// unchanged.
HRESULT SoundBuffer::SetVelocity(D3DVALUE x, D3DVALUE y, D3DVALUE z, DWORD apply)
{
    return Set3D(apply, [&](SourceParams& p) { p.velocity = {x, y, z}; });
}

} // namespace dsound
