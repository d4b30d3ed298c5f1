/*
 * Averages the decoded channels to mono, then paints the picture one column at a time: a
 * Hann-weighted window of samples goes through the in-place Fft, and each row looks up the
 * magnitude of one bin. Nothing is carried from column to column, and a sound with no samples
 * fails before the picture is touched.
 */
#include "Spectrogram.h"

#include "DecodedOgg.h"

#include <algorithm>
#include <cmath>
#include <complex>

namespace {

void Fft(std::vector<std::complex<float>>& a)
{
    // The length must be a power of two. Elements first move to their bit-reversed index (of 8,
    // element 1 trades with 4); the i < j test swaps each pair once, as a second swap would undo
    // it.
    const std::size_t n = a.size();
    for (std::size_t i = 1, j = 0; i < n; ++i) {
        std::size_t bit = n >> 1;
        for (; j & bit; bit >>= 1)
            j ^= bit;
        j ^= bit;
        if (i < j)
            std::swap(a[i], a[j]);
    }
    for (std::size_t len = 2; len <= n; len <<= 1) {
        const std::complex<float> w = std::polar(1.0f, -6.2831853f / len);
        for (std::size_t i = 0; i < n; i += len) {
            std::complex<float> wk = 1;
            for (std::size_t k = 0; k < len / 2; ++k) {
                const auto u = a[i + k], v = a[i + k + len / 2] * wk;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
                wk *= w;
            }
        }
    }
}

} // namespace

bool DrawSpectrogram(const std::string& path, Picture& picture)
{
    const DecodedOgg sound = DecodeOgg(path);
    if (sound.samples.empty())
        return false;
    std::vector<float> mono(sound.samples[0].size());
    for (const auto& channel : sound.samples) {
        for (std::size_t i = 0; i < mono.size(); ++i)
            mono[i] += channel[i] / sound.channels;
    }
    const long rate = sound.rate;
    constexpr int kWindow = 2048, kWidth = 800, kHeight = 300;
    picture.width = kWidth;
    picture.height = kHeight;
    picture.rgba.assign(std::size_t(kWidth) * kHeight * 4, 0);
    // Bins from 0 Hz up to 16 kHz: at a rate of 44100 this gives 743.
    const int bins = static_cast<int>(16000.0 / rate * kWindow);
    for (int x = 0; x < kWidth; ++x) {
        // Spreads the windows so that the last column ends on the last sample. A sound shorter
        // than a window starts at 0 in every column, and the rest of its frame stays zero.
        const std::size_t start = mono.size() > kWindow ? (mono.size() - kWindow) * x / (kWidth - 1) : 0;
        std::vector<std::complex<float>> frame(kWindow);
        for (int i = 0; i < kWindow && start + i < mono.size(); ++i)
            frame[i] = mono[start + i] * (0.5f - 0.5f * std::cos(6.2831853f * i / kWindow));
        Fft(frame);
        for (int y = 0; y < kHeight; ++y) {
            const int bin = std::max(1, bins * (kHeight - 1 - y) / kHeight);
            // A full-scale sine under this window peaks near kWindow / 4, so it reads as about 0
            // dB; the small addend keeps silence out of log10(0). Level then maps -100 dB to 0 and
            // 0 dB to 1.
            const float db = 20 * std::log10(std::abs(frame[bin]) / (kWindow / 4) + 1e-9f);
            const float level = std::clamp((db + 100) / 100, 0.0f, 1.0f);
            std::uint8_t* px = &picture.rgba[(std::size_t(y) * kWidth + x) * 4];
            px[0] = static_cast<std::uint8_t>(255 * std::min(1.0f, level * 1.6f));
            px[1] = static_cast<std::uint8_t>(255 * std::clamp(level * 2 - 0.8f, 0.0f, 1.0f));
            px[2] = static_cast<std::uint8_t>(255 * std::clamp(0.5f - std::fabs(level - 0.35f) * 2, 0.0f, 1.0f) + 40 * level);
            px[3] = 255;
        }
    }
    return true;
}
