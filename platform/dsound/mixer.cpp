#include "mixer.h"

#include <algorithm>
#include <cstring>

namespace dsound {
namespace {

// One frame as raw sample values (16-bit signed, or 8-bit unsigned moved to signed).
template <int Channels, int Bits>
inline void ReadFrame(const void* __restrict data, std::size_t frame, float& left, float& right)
{
    if constexpr (Bits == 16) {
        const std::int16_t* p = static_cast<const std::int16_t*>(data) + frame * Channels;
        left = p[0];
        right = p[Channels - 1];
    } else {
        const BYTE* p = static_cast<const BYTE*>(data) + frame * Channels;
        left = static_cast<float>(p[0]) - 128.0f;
        right = static_cast<float>(p[Channels - 1]) - 128.0f;
    }
}

// One sample of channel c as a signed value.
template <int Channels, int Bits>
inline std::int32_t RawSample(const void* __restrict data, std::size_t frame, int c)
{
    if constexpr (Bits == 16)
        return static_cast<const std::int16_t*>(data)[frame * Channels + c];
    else
        return static_cast<std::int32_t>(static_cast<const BYTE*>(data)[frame * Channels + c]) - 128;
}

// Where a run of output frames reads: the source steps by whole frames plus a remainder in
// units of 1 / device rate.
struct Stepper {
    DWORD frame;
    DWORD phase;
    std::uint64_t frequency;
    std::uint64_t deviceRate;
};

// count output frames, every frame read and its right neighbour inside the buffer. Inside a run
// the position moves in 32.32 fixed point with the step rounded down, so it never gets ahead of
// the exact position that the caller keeps. Blocks of frames are read first and blended after,
// so that the blending vectorises.
template <int Channels, int Bits>
void RunInterior(const void* __restrict data, const Stepper& s, float gl, float gr, float* __restrict out,
                 std::uint32_t count)
{
    constexpr std::size_t kBlock = 64;
    constexpr float kFraction = 1.0f / 16777216.0f;
    std::uint64_t pos = (std::uint64_t{s.frame} << 32) + (std::uint64_t{s.phase} << 32) / s.deviceRate;
    const std::uint64_t step = (s.frequency << 32) / s.deviceRate;
    std::int32_t fraction[kBlock];
    // 16-bit: a frame and its neighbour as 32-bit words (mono: one word holds both samples;
    // stereo: the left sample in the low half); 8-bit: one value per sample.
    constexpr int kWords = Bits == 16 ? Channels : 2 * Channels;
    std::uint32_t words[kWords][kBlock];
    for (std::size_t done = 0; done < count; done += kBlock) {
        const std::size_t n = std::min<std::size_t>(kBlock, count - done);
        for (std::size_t k = 0; k < n; ++k, pos += step) {
            const std::size_t frame = pos >> 32;
            if constexpr (Bits == 16) {
                const auto* samples = static_cast<const std::int16_t*>(data) + frame * Channels;
                for (int w = 0; w < kWords; ++w)
                    std::memcpy(&words[w][k], samples + Channels * w, 4);
            } else {
                for (int c = 0; c < Channels; ++c) {
                    words[2 * c][k] = static_cast<std::uint32_t>(RawSample<Channels, Bits>(data, frame, c));
                    words[2 * c + 1][k] = static_cast<std::uint32_t>(RawSample<Channels, Bits>(data, frame + 1, c));
                }
            }
            fraction[k] = static_cast<std::int32_t>(static_cast<std::uint32_t>(pos) >> 8);
        }
        float* o = out + 2 * done;
        for (std::size_t k = 0; k < n; ++k) {
            std::int32_t l0, l1, r0, r1;
            if constexpr (Bits == 16 && Channels == 1) {
                l0 = r0 = static_cast<std::int32_t>(words[0][k] << 16) >> 16;
                l1 = r1 = static_cast<std::int32_t>(words[0][k]) >> 16;
            } else if constexpr (Bits == 16) {
                l0 = static_cast<std::int32_t>(words[0][k] << 16) >> 16;
                r0 = static_cast<std::int32_t>(words[0][k]) >> 16;
                l1 = static_cast<std::int32_t>(words[1][k] << 16) >> 16;
                r1 = static_cast<std::int32_t>(words[1][k]) >> 16;
            } else {
                l0 = static_cast<std::int32_t>(words[0][k]);
                l1 = static_cast<std::int32_t>(words[1][k]);
                r0 = static_cast<std::int32_t>(words[kWords - 2][k]);
                r1 = static_cast<std::int32_t>(words[kWords - 1][k]);
            }
            const float f = static_cast<float>(fraction[k]) * kFraction;
            o[2 * k] += (static_cast<float>(l0) + static_cast<float>(l1 - l0) * f) * gl;
            o[2 * k + 1] += (static_cast<float>(r0) + static_cast<float>(r1 - r0) * f) * gr;
        }
    }
}

// A source at the device rate at a whole-frame position reads frame after frame.
template <int Channels, int Bits>
void RunIntegral(const void* __restrict data, const Stepper& s, float gl, float gr, float* __restrict out,
                 std::uint32_t count)
{
    for (std::size_t k = 0; k < count; ++k) {
        float l, r;
        ReadFrame<Channels, Bits>(data, s.frame + k, l, r);
        out[2 * k] += l * gl;
        out[2 * k + 1] += r * gr;
    }
}

template <int Channels, int Bits>
void RunEdge(const void* data, const Stepper& s, DWORD neighbour, float gl, float gr, float* out)
{
    float l0, r0, l1, r1;
    ReadFrame<Channels, Bits>(data, s.frame, l0, r0);
    ReadFrame<Channels, Bits>(data, neighbour, l1, r1);
    const float f = static_cast<float>(s.phase) / static_cast<float>(s.deviceRate);
    out[0] += (l0 + (l1 - l0) * f) * gl;
    out[1] += (r0 + (r1 - r0) * f) * gr;
}

struct Kernels {
    void (*interior)(const void*, const Stepper&, float, float, float*, std::uint32_t);
    void (*integral)(const void*, const Stepper&, float, float, float*, std::uint32_t);
    void (*edge)(const void*, const Stepper&, DWORD, float, float, float*);
    float scale;
};

template <int Channels, int Bits>
constexpr Kernels MakeKernels()
{
    return {RunInterior<Channels, Bits>, RunIntegral<Channels, Bits>, RunEdge<Channels, Bits>,
            Bits == 16 ? 1.0f / 32768.0f : 1.0f / 128.0f};
}

const Kernels& KernelsFor(const PcmFormat& format)
{
    static constexpr Kernels table[2][2] = {{MakeKernels<1, 8>(), MakeKernels<1, 16>()},
                                            {MakeKernels<2, 8>(), MakeKernels<2, 16>()}};
    return table[format.channels == 2][format.bitsPerSample == 16];
}

// Appends the events of the offsets inside the frames [first, last).
void Passed(const Voice& voice, std::uint64_t first, std::uint64_t last, std::vector<HANDLE>& signalled)
{
    for (const DSBPOSITIONNOTIFY& n : voice.offsets) {
        const std::uint64_t frame = n.dwOffset / voice.format.blockAlign;
        if (frame >= last)
            break;
        if (frame >= first)
            signalled.push_back(n.hEventNotify);
    }
}

} // namespace

Mixer::Mixer(DWORD deviceRate) : deviceRate(deviceRate) {}

void Mixer::Add(std::shared_ptr<Voice> voice)
{
    std::lock_guard guard(lock);
    voices.push_back(std::move(voice));
}

void Mixer::Remove(const Voice* voice)
{
    std::lock_guard guard(lock);
    std::erase_if(voices, [voice](const std::shared_ptr<Voice>& v) { return v.get() == voice; });
}

void Mixer::Mix(float* out, std::uint32_t frames, std::vector<HANDLE>& signalled)
{
    std::fill(out, out + 2 * std::size_t{frames}, 0.0f);
    std::lock_guard guard(lock);
    for (const std::shared_ptr<Voice>& voice : voices) {
        if (voice->playing)
            MixVoice(*voice, out, frames, signalled);
    }
    for (std::size_t i = 0; i < 2 * std::size_t{frames}; ++i)
        out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

void Mixer::MixVoice(Voice& voice, float* out, std::uint32_t frames, std::vector<HANDLE>& signalled)
{
    const Kernels& kernels = KernelsFor(voice.format);
    const void* data = voice.samples->Data();
    const float gl = voice.gainLeft * kernels.scale;
    const float gr = voice.gainRight * kernels.scale;
    const bool silent = gl == 0.0f && gr == 0.0f;
    const std::uint64_t rate = deviceRate;
    const std::uint64_t frequency = voice.frequency;
    Stepper s{voice.frame, voice.phase, frequency, rate};

    std::uint32_t done = 0;
    while (done < frames) {
        const DWORD start = s.frame;
        std::uint32_t count;
        if (std::uint64_t{start} + 1 < voice.frames) {
            // As many steps as keep the frame read at most at frames - 2.
            const std::uint64_t room = (voice.frames - 1 - start) * rate - s.phase;
            count = static_cast<std::uint32_t>(std::min<std::uint64_t>((room + frequency - 1) / frequency, frames - done));
            if (!silent)
                (frequency == rate && s.phase == 0 ? kernels.integral : kernels.interior)(data, s, gl, gr, out + 2 * done, count);
        } else {
            // The last frame leans towards the first one when looping, else holds.
            count = 1;
            if (!silent)
                kernels.edge(data, s, voice.looping ? 0 : start, gl, gr, out + 2 * done);
        }
        done += count;
        const std::uint64_t total = s.phase + count * frequency;
        const std::uint64_t next = start + total / rate;
        s.phase = static_cast<DWORD>(total % rate);
        Passed(voice, start, std::min<std::uint64_t>(next, voice.frames), signalled);
        if (next < voice.frames) {
            s.frame = static_cast<DWORD>(next);
            continue;
        }
        if (!voice.looping) {
            voice.playing = false;
            voice.frame = 0;
            voice.phase = 0;
            signalled.insert(signalled.end(), voice.stopEvents.begin(), voice.stopEvents.end());
            return;
        }
        s.frame = static_cast<DWORD>(next % voice.frames);
        Passed(voice, 0, s.frame, signalled);
    }
    voice.frame = s.frame;
    voice.phase = s.phase;
}

} // namespace dsound
