/*
 * Turns Ogg Vorbis data into 16-bit PCM for DirectSound: DecodeOggSound sizes a buffer from the
 * stream's length and fills it through repeated ReadOggPcm calls.
 */
#include <audio/OggPcm.h>

#include <algorithm>

WAVEFORMATEX OggPcmFormat(const vorbis_info& info)
{
    WAVEFORMATEX format{};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = static_cast<WORD>(info.channels);
    format.nSamplesPerSec = static_cast<DWORD>(info.rate);
    format.wBitsPerSample = 16;
    // Two bytes per sample and channel: a stereo frame takes 4 bytes.
    format.nBlockAlign = static_cast<WORD>(info.channels * 2);
    format.nAvgBytesPerSec = format.nSamplesPerSec * format.nBlockAlign;
    return format;
}

DWORD ReadOggPcm(OggVorbis_File& vorbis, BYTE* destination, DWORD room)
{
    const int chunk = static_cast<int>(std::min<DWORD>(room, 4096));
    for (;;) {
        int section = 0;
        const long got = ov_read(&vorbis, reinterpret_cast<char*>(destination), chunk, 0, 2, 1, &section);
        if (got > 0)
            return static_cast<DWORD>(got);
        // Only a hole is tried again; the end of the data and every other error both give 0.
        if (got != OV_HOLE)
            return 0;
    }
}

IDirectSoundBuffer* DecodeOggSound(IDirectSound* dsound, const BYTE* data, DWORD size, DWORD flags)
{
    OggMemorySource source{data, data, size};
    OggVorbis_File vorbis;
    if (OpenOggMemory(source, vorbis) < 0)
        return nullptr;
    const vorbis_info* info = ov_info(&vorbis, -1);
    const ogg_int64_t frames = ov_pcm_total(&vorbis, -1);
    IDirectSoundBuffer* buffer = nullptr;
    if (info && frames > 0) {
        WAVEFORMATEX format = OggPcmFormat(*info);
        DSBUFFERDESC desc{};
        desc.dwSize = sizeof(desc);
        desc.dwFlags = flags;
        // For example, 22050 stereo frames need 22050 x 2 x 2 = 88200 bytes. The product is formed
        // in 64 bits.
        desc.dwBufferBytes = static_cast<DWORD>(static_cast<std::uint64_t>(frames) * info->channels * 2);
        desc.lpwfxFormat = &format;
        if (FAILED(dsound->CreateSoundBuffer(&desc, &buffer, nullptr)))
            buffer = nullptr;
    }
    void* part = nullptr;
    DWORD bytes = 0;
    if (buffer && SUCCEEDED(buffer->Lock(0, 0, &part, &bytes, nullptr, nullptr, DSBLOCK_ENTIREBUFFER))) {
        auto* out = static_cast<BYTE*>(part);
        DWORD written = 0;
        while (written < bytes) {
            // One call gives at most 4096 bytes and often fewer, so the loop advances by what was
            // really decoded.
            const DWORD got = ReadOggPcm(vorbis, out + written, bytes - written);
            if (got == 0)
                break;
            written += got;
        }
        buffer->Unlock(part, bytes, nullptr, 0);
    }
    // The buffer holds its own samples, so neither the decoder nor the Ogg data is needed after
    // this.
    ov_clear(&vorbis);
    return buffer;
}
