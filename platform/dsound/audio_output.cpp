/*
 * Opens the SDL audio device and feeds it from the mixer. SDL calls back for each block, the mixer
 * fills it and collects the events of passed notifications, and these are signalled once the block
 * is mixed. Listener and source settings are committed separately, followed by new gains.
 */
#include "audio_output.h"

#include "sound_buffer.h"

#include <platform/win32_sync.h>

#include <SDL.h>

namespace dsound {

HRESULT AudioOutput::Open(std::shared_ptr<AudioOutput>& output)
{
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return DSERR_NODRIVER;

    // The constructor is private, so std::make_shared can't reach it.
    std::shared_ptr<AudioOutput> made(new AudioOutput);
    SDL_AudioSpec want{};
    want.freq = 44100;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &AudioOutput::Callback;
    want.userdata = made.get();
    SDL_AudioSpec have{};
    // The mixer works in stereo floats at whatever rate the device runs; SDL converts the rest.
    made->device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_SAMPLES_CHANGE);
    if (made->device == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return DSERR_NODRIVER;
    }
    // Uses the rate the device really got, which may differ from the 44100 asked for.
    made->mixer = std::make_unique<Mixer>(static_cast<DWORD>(have.freq));
    made->passed.reserve(64);
    // SDL opens the device paused. It starts only now because the callback uses the mixer without
    // checking for null.
    SDL_PauseAudioDevice(made->device, 0);
    output = std::move(made);
    return DS_OK;
}

AudioOutput::~AudioOutput()
{
    SDL_CloseAudioDevice(device);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioOutput::Signal(const std::vector<HANDLE>& events)
{
    for (HANDLE event : events)
        SetEvent(event);
}

void AudioOutput::Callback(void* self, Uint8* stream, int length)
{
    auto* output = static_cast<AudioOutput*>(self);
    // Bytes to stereo frames: 8192 bytes / 8 = 1024 frames.
    output->mixer->Mix(reinterpret_cast<float*>(stream), static_cast<std::uint32_t>(length) / (2 * sizeof(float)),
                       output->passed);
    Signal(output->passed);
    output->passed.clear();
}

void AudioOutput::CommitDeferred()
{
    // The listener goes first, so the gains computed at the end see its new values.
    listener = pendingListener;
    for (SoundBuffer* source : sources3D)
        source->CommitDeferred();
    Apply3D();
}

void AudioOutput::Apply3D()
{
    for (SoundBuffer* source : sources3D)
        source->ApplyGains();
}

} // namespace dsound
