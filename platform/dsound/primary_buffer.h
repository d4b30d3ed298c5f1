// The primary buffer: the device's output format and, with DSBCAPS_CTRL3D, the listener.
#pragma once

#include "audio_output.h"

#include <atomic>

namespace dsound {

// One object with two COM interfaces, buffer and listener, over a single reference count. Its own
// state is just that count and its creation flags; the format and listener settings belong to the
// shared AudioOutput, so they outlast this object for as long as something else keeps the output.
// The listener methods are reached through QueryInterface, which checks for DSBCAPS_CTRL3D; they
// do not check it again.
class PrimaryBuffer final : public IDirectSoundBuffer, public IDirectSound3DListener {
public:
    // The new object already carries one reference, which belongs to the creator and is given up
    // through Release.
    PrimaryBuffer(std::shared_ptr<AudioOutput> output, DWORD flags);

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

    // IDirectSoundBuffer
    HRESULT STDMETHODCALLTYPE GetCaps(LPDSBCAPS caps) override;
    HRESULT STDMETHODCALLTYPE GetCurrentPosition(LPDWORD play, LPDWORD write) override;
    // With a null format only the needed size is returned, through sizeWritten.
    HRESULT STDMETHODCALLTYPE GetFormat(LPWAVEFORMATEX format, DWORD sizeAllocated, LPDWORD sizeWritten) override;
    HRESULT STDMETHODCALLTYPE GetVolume(LPLONG volume) override;
    HRESULT STDMETHODCALLTYPE GetPan(LPLONG pan) override;
    HRESULT STDMETHODCALLTYPE GetFrequency(LPDWORD frequency) override;
    // Reports playing and looping whatever Play and Stop were told, as neither changes any state.
    HRESULT STDMETHODCALLTYPE GetStatus(LPDWORD status) override;
    HRESULT STDMETHODCALLTYPE Initialize(LPDIRECTSOUND dsound, LPCDSBUFFERDESC desc) override;
    HRESULT STDMETHODCALLTYPE Lock(DWORD offset, DWORD bytes, LPVOID* part1, LPDWORD bytes1, LPVOID* part2,
                                   LPDWORD bytes2, DWORD flags) override;
    HRESULT STDMETHODCALLTYPE Play(DWORD reserved, DWORD priority, DWORD flags) override;
    HRESULT STDMETHODCALLTYPE SetCurrentPosition(DWORD position) override;
    // Needs at least DSSCL_PRIORITY, set beforehand through Device::SetCooperativeLevel.
    HRESULT STDMETHODCALLTYPE SetFormat(LPCWAVEFORMATEX format) override;
    HRESULT STDMETHODCALLTYPE SetVolume(LONG volume) override;
    HRESULT STDMETHODCALLTYPE SetPan(LONG pan) override;
    HRESULT STDMETHODCALLTYPE SetFrequency(DWORD frequency) override;
    HRESULT STDMETHODCALLTYPE Stop() override;
    HRESULT STDMETHODCALLTYPE Unlock(LPVOID part1, DWORD bytes1, LPVOID part2, DWORD bytes2) override;
    HRESULT STDMETHODCALLTYPE Restore() override;

    // IDirectSound3DListener
    HRESULT STDMETHODCALLTYPE GetAllParameters(LPDS3DLISTENER parameters) override;
    HRESULT STDMETHODCALLTYPE GetDistanceFactor(D3DVALUE* factor) override;
    HRESULT STDMETHODCALLTYPE GetDopplerFactor(D3DVALUE* factor) override;
    // Both pointers are required; a null one fails the call without writing the other.
    HRESULT STDMETHODCALLTYPE GetOrientation(D3DVECTOR* front, D3DVECTOR* top) override;
    HRESULT STDMETHODCALLTYPE GetPosition(D3DVECTOR* position) override;
    HRESULT STDMETHODCALLTYPE GetRolloffFactor(D3DVALUE* factor) override;
    HRESULT STDMETHODCALLTYPE GetVelocity(D3DVECTOR* velocity) override;
    HRESULT STDMETHODCALLTYPE SetAllParameters(LPCDS3DLISTENER parameters, DWORD apply) override;
    // The apply argument of the listener setters must be DS3D_IMMEDIATE or DS3D_DEFERRED; any
    // other value fails and changes nothing.
    HRESULT STDMETHODCALLTYPE SetDistanceFactor(D3DVALUE factor, DWORD apply) override;
    HRESULT STDMETHODCALLTYPE SetDopplerFactor(D3DVALUE factor, DWORD apply) override;
    HRESULT STDMETHODCALLTYPE SetOrientation(D3DVALUE frontX, D3DVALUE frontY, D3DVALUE frontZ, D3DVALUE topX,
                                             D3DVALUE topY, D3DVALUE topZ, DWORD apply) override;
    HRESULT STDMETHODCALLTYPE SetPosition(D3DVALUE x, D3DVALUE y, D3DVALUE z, DWORD apply) override;
    HRESULT STDMETHODCALLTYPE SetRolloffFactor(D3DVALUE factor, DWORD apply) override;
    HRESULT STDMETHODCALLTYPE SetVelocity(D3DVALUE x, D3DVALUE y, D3DVALUE z, DWORD apply) override;
    HRESULT STDMETHODCALLTYPE CommitDeferredSettings() override;

private:
    // Private so that the object can be destroyed only from within, by Release; it must be created
    // with new and not on the stack.
    ~PrimaryBuffer() = default;

    // Stores a listener setting into the deferred settings, and into the current ones when immediate.
    template <class F>
    HRESULT SetListener(DWORD apply, F&& set);
    // Reads one current listener setting.
    template <class T, class F>
    HRESULT GetListener(T* out, F&& get);

    // Atomic because references may be taken and dropped on different threads.
    std::atomic<ULONG> references{1};
    // Shared ownership lets this buffer go on working after the Device that made it is released.
    const std::shared_ptr<AudioOutput> output;
    // Fixed at construction, so QueryInterface can read it without the controls lock.
    const DWORD flags;
};

} // namespace dsound
