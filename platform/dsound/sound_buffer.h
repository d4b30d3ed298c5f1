// A secondary sound buffer: its samples, its voice in the mixer, its position notifications
// and, with DSBCAPS_CTRL3D, its place in space.
#pragma once

#include "audio_output.h"

#include <atomic>

namespace dsound {

class SoundBuffer final : public IDirectSoundBuffer, public IDirectSoundNotify, public IDirectSound3DBuffer {
public:
    // A new buffer of desc's size and format; DSERR_INVALIDPARAM or DSERR_BADFORMAT for a
    // description the mixer cannot play.
    static HRESULT Create(const std::shared_ptr<AudioOutput>& output, const DSBUFFERDESC& desc, SoundBuffer** buffer);
    // A buffer sharing the original's samples, with its settings and a play state of its own.
    static SoundBuffer* Duplicate(const SoundBuffer& original);

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

    // IDirectSoundBuffer
    HRESULT STDMETHODCALLTYPE GetCaps(LPDSBCAPS caps) override;
    HRESULT STDMETHODCALLTYPE GetCurrentPosition(LPDWORD play, LPDWORD write) override;
    HRESULT STDMETHODCALLTYPE GetFormat(LPWAVEFORMATEX format, DWORD sizeAllocated, LPDWORD sizeWritten) override;
    HRESULT STDMETHODCALLTYPE GetVolume(LPLONG volume) override;
    HRESULT STDMETHODCALLTYPE GetPan(LPLONG pan) override;
    HRESULT STDMETHODCALLTYPE GetFrequency(LPDWORD frequency) override;
    HRESULT STDMETHODCALLTYPE GetStatus(LPDWORD status) override;
    HRESULT STDMETHODCALLTYPE Initialize(LPDIRECTSOUND dsound, LPCDSBUFFERDESC desc) override;
    HRESULT STDMETHODCALLTYPE Lock(DWORD offset, DWORD bytes, LPVOID* part1, LPDWORD bytes1, LPVOID* part2,
                                   LPDWORD bytes2, DWORD flags) override;
    HRESULT STDMETHODCALLTYPE Play(DWORD reserved, DWORD priority, DWORD flags) override;
    HRESULT STDMETHODCALLTYPE SetCurrentPosition(DWORD position) override;
    HRESULT STDMETHODCALLTYPE SetFormat(LPCWAVEFORMATEX format) override;
    HRESULT STDMETHODCALLTYPE SetVolume(LONG volume) override;
    HRESULT STDMETHODCALLTYPE SetPan(LONG pan) override;
    HRESULT STDMETHODCALLTYPE SetFrequency(DWORD frequency) override;
    HRESULT STDMETHODCALLTYPE Stop() override;
    HRESULT STDMETHODCALLTYPE Unlock(LPVOID part1, DWORD bytes1, LPVOID part2, DWORD bytes2) override;
    HRESULT STDMETHODCALLTYPE Restore() override;

    // IDirectSoundNotify
    HRESULT STDMETHODCALLTYPE SetNotificationPositions(DWORD count, LPCDSBPOSITIONNOTIFY positions) override;

    // IDirectSound3DBuffer
    HRESULT STDMETHODCALLTYPE GetAllParameters(LPDS3DBUFFER parameters) override;
    HRESULT STDMETHODCALLTYPE GetConeAngles(LPDWORD inside, LPDWORD outside) override;
    HRESULT STDMETHODCALLTYPE GetConeOrientation(D3DVECTOR* orientation) override;
    HRESULT STDMETHODCALLTYPE GetConeOutsideVolume(LPLONG volume) override;
    HRESULT STDMETHODCALLTYPE GetMaxDistance(D3DVALUE* distance) override;
    HRESULT STDMETHODCALLTYPE GetMinDistance(D3DVALUE* distance) override;
    HRESULT STDMETHODCALLTYPE GetMode(LPDWORD mode) override;
    HRESULT STDMETHODCALLTYPE GetPosition(D3DVECTOR* position) override;
    HRESULT STDMETHODCALLTYPE GetVelocity(D3DVECTOR* velocity) override;
    HRESULT STDMETHODCALLTYPE SetAllParameters(LPCDS3DBUFFER parameters, DWORD apply) override;
    HRESULT STDMETHODCALLTYPE SetConeAngles(DWORD inside, DWORD outside, DWORD apply) override;
    HRESULT STDMETHODCALLTYPE SetConeOrientation(D3DVALUE x, D3DVALUE y, D3DVALUE z, DWORD apply) override;
    HRESULT STDMETHODCALLTYPE SetConeOutsideVolume(LONG volume, DWORD apply) override;
    HRESULT STDMETHODCALLTYPE SetMaxDistance(D3DVALUE distance, DWORD apply) override;
    HRESULT STDMETHODCALLTYPE SetMinDistance(D3DVALUE distance, DWORD apply) override;
    HRESULT STDMETHODCALLTYPE SetMode(DWORD mode, DWORD apply) override;
    HRESULT STDMETHODCALLTYPE SetPosition(D3DVALUE x, D3DVALUE y, D3DVALUE z, DWORD apply) override;
    HRESULT STDMETHODCALLTYPE SetVelocity(D3DVALUE x, D3DVALUE y, D3DVALUE z, DWORD apply) override;

    // With the output's controls held: the deferred 3D settings become the current ones, and
    // the voice takes the gains of the current volume, pan and place.
    void CommitDeferred();
    void ApplyGains();

private:
    SoundBuffer(std::shared_ptr<AudioOutput> output, DWORD flags, const WAVEFORMATEX& format,
                std::shared_ptr<SampleData> samples);
    ~SoundBuffer();

    // Stores a 3D setting into the deferred settings, and into the current ones when immediate.
    template <class F>
    HRESULT Set3D(DWORD apply, F&& set);

    std::atomic<ULONG> references{1};
    const std::shared_ptr<AudioOutput> output;
    const DWORD flags;
    const WAVEFORMATEX format;
    const std::shared_ptr<Voice> voice;

    // Guarded by the output's controls.
    LONG volume = DSBVOLUME_MAX;
    LONG pan = DSBPAN_CENTER;
    SourceParams current3D;
    SourceParams pending3D;
};

} // namespace dsound
