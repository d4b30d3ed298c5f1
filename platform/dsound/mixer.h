// The software mixer: every playing buffer in its own PCM format, resampled to the device rate
// and mixed into interleaved stereo floats. Position notifications are collected as the play
// cursor passes them, so the caller can signal their events outside the mixer's lock.
#pragma once

#include <platform/dsound.h>

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace dsound {

struct PcmFormat {
    WORD channels;
    WORD bitsPerSample;
    DWORD samplesPerSec;
    WORD blockAlign;
};

// The sample bytes of a buffer, kept in 16-bit words so that the mixer reads them as words.
class SampleData {
public:
    explicit SampleData(DWORD bytes) : words((std::size_t{bytes} + 1) / 2), size(bytes) {}
    BYTE* Bytes() { return reinterpret_cast<BYTE*>(words.data()); }
    const void* Data() const { return words.data(); }
    DWORD Size() const { return size; }

private:
    std::vector<std::int16_t> words;
    DWORD size;
};

// One buffer's play state. Duplicates share `samples` and have a voice of their own.
// Every field is guarded by the mixer's lock (Mixer::Locked); the sample bytes are not:
// as with the platform's buffers, the application writes only where the cursor is not.
struct Voice {
    std::shared_ptr<SampleData> samples;
    PcmFormat format{};
    DWORD frames = 0;
    DWORD frequency = 0;
    bool playing = false;
    bool looping = false;
    // The play position: a whole frame, and how far towards the next one in units of
    // 1 / device rate, so the cursor never drifts whatever the two rates are.
    DWORD frame = 0;
    DWORD phase = 0;
    float gainLeft = 1.0f;
    float gainRight = 1.0f;
    // Offset notifications sorted by offset; the stop notifications apart.
    std::vector<DSBPOSITIONNOTIFY> offsets;
    std::vector<HANDLE> stopEvents;

    DWORD PlayCursor() const { return frame * format.blockAlign; }
};

class Mixer {
public:
    explicit Mixer(DWORD deviceRate);

    DWORD DeviceRate() const { return deviceRate; }

    void Add(std::shared_ptr<Voice> voice);
    void Remove(const Voice* voice);

    // Runs f with the voices locked. Keep f to a few field updates: the audio callback waits.
    template <class F>
    auto Locked(F&& f)
    {
        std::lock_guard guard(lock);
        return f();
    }

    // Mixes frames of stereo into out (overwritten), appending the events of every notification
    // passed, in the order they were passed.
    void Mix(float* out, std::uint32_t frames, std::vector<HANDLE>& signalled);

private:
    void MixVoice(Voice& voice, float* out, std::uint32_t frames, std::vector<HANDLE>& signalled);

    const DWORD deviceRate;
    std::mutex lock;
    std::vector<std::shared_ptr<Voice>> voices;
};

} // namespace dsound
