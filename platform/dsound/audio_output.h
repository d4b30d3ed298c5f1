// One open SDL audio device with its mixer, and the settings every buffer of the device shares:
// the cooperative level, the primary format and the 3D listener.
#pragma once

#include "mixer.h"
#include "spatial.h"

#include <SDL_audio.h>

#include <memory>
#include <mutex>
#include <vector>

namespace dsound {

class SoundBuffer;

class AudioOutput {
public:
    // DSERR_NODRIVER when SDL has no audio device to open.
    static HRESULT Open(std::shared_ptr<AudioOutput>& output);
    ~AudioOutput();

    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

    Mixer& GetMixer() { return *mixer; }

    // Signals the events of notifications that were passed.
    static void Signal(const std::vector<HANDLE>& events);

    // Guards the controls below and every buffer's volume, pan and 3D settings; taken before
    // the mixer's lock, never inside it.
    std::mutex controls;
    DWORD cooperativeLevel = 0;
    WAVEFORMATEX primaryFormat{WAVE_FORMAT_PCM, 2, 22050, 44100, 2, 8, 0};
    ListenerParams listener;
    ListenerParams pendingListener;
    std::vector<SoundBuffer*> sources3D;

    // Applies every deferred 3D setting of the listener and the buffers; controls held.
    void CommitDeferred();
    // Recomputes the gains of every 3D buffer; controls held.
    void Apply3D();

private:
    AudioOutput() = default;
    static void Callback(void* self, Uint8* stream, int length);

    SDL_AudioDeviceID device = 0;
    std::unique_ptr<Mixer> mixer;
    // Touched only by the audio callback.
    std::vector<HANDLE> passed;
};

} // namespace dsound
