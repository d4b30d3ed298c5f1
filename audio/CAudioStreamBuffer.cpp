/*
 * Keeps a one-second circular buffer supplied from Ogg data held in memory. Play rewinds the data,
 * decodes the first half and starts the buffer; from then on, each half is handed to Refill once
 * it has been played. Two end flags record which half holds the end of the data, so that playback
 * stops only after that half has been heard. The flags, the decoder position and loop are shared
 * between Play and the refills, without a lock, so the calls must come from one thread.
 */
#include <audio/CAudioStreamBuffer.h>

#include <audio/OggPcm.h>

#include <platform/win32.h>

#include <cstring>

namespace {

// Hands the bytes at offset to write between Lock and Unlock (a half never wraps, so the first
// part is all); nothing is written when the lock fails.
template <class Write>
void WriteLocked(IDirectSoundBuffer* buffer, DWORD offset, DWORD length, Write write)
{
    void* part = nullptr;
    DWORD bytes = 0;
    void* wrapped = nullptr;
    DWORD wrappedBytes = 0;
    if (FAILED(buffer->Lock(offset, length, &part, &bytes, &wrapped, &wrappedBytes, 0)))
        return;
    write(static_cast<BYTE*>(part), bytes);
    buffer->Unlock(part, bytes, wrapped, wrappedBytes);
}

} // namespace

CAudioStreamBuffer* CAudioStreamBuffer::Create(IDirectSound* dsound, const BYTE* data, DWORD size)
{
    auto* stream = new CAudioStreamBuffer(data, size);
    // Open may fail halfway; the destructor copes with that because it tests the opened flag and
    // each pointer and handle.
    if (!stream->Open(dsound)) {
        delete stream;
        return nullptr;
    }
    return stream;
}

CAudioStreamBuffer::CAudioStreamBuffer(const BYTE* data, DWORD size) : source{data, data, size} {}

bool CAudioStreamBuffer::Open(IDirectSound* dsound)
{
    if (OpenOggMemory(source, vorbis) < 0)
        return false;
    // Set only after a successful open, as ov_clear in the destructor is meant for a decoder that
    // was opened.
    opened = true;
    const vorbis_info* info = ov_info(&vorbis, -1);
    if (!info)
        return false;
    WAVEFORMATEX format = OggPcmFormat(*info);
    DSBUFFERDESC desc{};
    desc.dwSize = sizeof(desc);
    desc.dwFlags = kSoundBufferFlags;
    desc.dwBufferBytes = format.nAvgBytesPerSec;  // one second
    desc.lpwfxFormat = &format;
    if (FAILED(dsound->CreateSoundBuffer(&desc, &buffer, nullptr))) {
        buffer = nullptr;
        return false;
    }

    wrapEvent = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    halfEvent = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    stopEvent = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    if (!wrapEvent || !halfEvent || !stopEvent)
        return false;
    DSBCAPS caps{};
    caps.dwSize = sizeof(caps);
    buffer->GetCaps(&caps);
    // The halves meet on a whole frame, so a rate of an odd number of frames per second keeps
    // its samples aligned; the second half then holds one frame more.
    size = caps.dwBufferBytes;
    // With 11,025 frames a second of 4 bytes each, size is 44,100: half becomes 22,048 instead of
    // 22,050, and the second half 22,052.
    half = size / 2 / format.nBlockAlign * format.nBlockAlign;
    // DirectSound wants the offsets in ascending order, with the stop entry last.
    positions[0] = {0, wrapEvent};
    positions[1] = {half, halfEvent};
    positions[2] = {DSBPN_OFFSETSTOP, stopEvent};
    if (SUCCEEDED(buffer->QueryInterface(IID_IDirectSoundNotify, reinterpret_cast<void**>(&notify))))
        notify->SetNotificationPositions(3, positions);
    else
        notify = nullptr;
    return true;
}

CAudioStreamBuffer::~CAudioStreamBuffer()
{
    if (opened)
        ov_clear(&vorbis);
    if (notify)
        notify->Release();
    for (HANDLE event : {wrapEvent, halfEvent, stopEvent}) {
        if (event)
            CloseHandle(event);
    }
    if (buffer)
        buffer->Release();
}

bool CAudioStreamBuffer::IsPlaying() const
{
    DWORD status = 0;
    return SUCCEEDED(buffer->GetStatus(&status)) && (status & DSBSTATUS_PLAYING);
}

void CAudioStreamBuffer::Fill(DWORD offset, DWORD length, bool& endFlag)
{
    WriteLocked(buffer, offset, length, [&](BYTE* out, DWORD bytes) {
        DWORD written = 0;
        // Bytes decoded since the data last started over: data that yields nothing cannot loop.
        DWORD sinceStart = 1;
        // A read may return less than was asked for, so reading goes on until the half is full.
        // Zero bytes count as the end of the data.
        while (written < bytes) {
            const DWORD got = ReadOggPcm(vorbis, out + written, bytes - written);
            if (got > 0) {
                written += got;
                sinceStart += got;
                continue;
            }
            // Starting sinceStart at 1 allows one rewind even if the data ended exactly at the
            // last half's edge. If the read after a rewind also gives nothing, the count is still
            // 0 and the loop falls through to silence instead of spinning. Data shorter than a
            // half simply repeats within it.
            if (loop && sinceStart > 0 && ov_time_seek(&vorbis, 0.0) == 0) {
                sinceStart = 0;
                continue;
            }
            std::memset(out + written, 0, bytes - written);
            endFlag = true;
            break;
        }
    });
}

void CAudioStreamBuffer::Silence(DWORD offset, DWORD length)
{
    WriteLocked(buffer, offset, length, [](BYTE* out, DWORD bytes) { std::memset(out, 0, bytes); });
}

void CAudioStreamBuffer::SilenceFirstHalf() { Silence(0, half); }

void CAudioStreamBuffer::SilenceSecondHalf() { Silence(half, size - half); }

void CAudioStreamBuffer::Refill(DWORD offset, DWORD length, bool& endHere, bool endInOther)
{
    // Say the data ends in the first half. When the second half has been played, it is silenced
    // because the end lies in the other one; when the first half has been played, endHere is set
    // and the buffer stops. The silence keeps old sound from being heard if the stop comes late.
    if (endHere) {
        paused = false;
        buffer->Stop();
    } else if (endInOther) {
        Silence(offset, length);
    } else {
        Fill(offset, length, endHere);
    }
}

void CAudioStreamBuffer::RefillFirstHalf() { Refill(0, half, endInFirstHalf, endInSecondHalf); }

void CAudioStreamBuffer::RefillSecondHalf() { Refill(half, size - half, endInSecondHalf, endInFirstHalf); }

void CAudioStreamBuffer::Play(bool looping)
{
    if (IsPlaying())
        return;
    ov_time_seek(&vorbis, 0.0);
    paused = false;
    loop = looping;
    // Cleared before the refill below, which reads them: a flag left from the last run would stop
    // or silence instead of decoding.
    endInFirstHalf = endInSecondHalf = false;
    // A refill signal left over from the last time the buffer played would refill a half
    // that is about to play.
    ResetEvent(wrapEvent);
    ResetEvent(halfEvent);
    // Needs loop to be set already, since short data may end within this half. The second half is
    // not decoded here and must be refilled before playback reaches the middle.
    RefillFirstHalf();
    buffer->SetCurrentPosition(0);
    // The buffer circles even for a sound that plays once; loop only decides what happens at the
    // end of the data.
    buffer->Play(0, 0, DSBPLAY_LOOPING);
}

void CAudioStreamBuffer::AddWaitEntries(CAudio* owner, std::vector<AudioWaitEntry>& entries)
{
    if (!IsPlaying())
        return;
    entries.push_back({owner, wrapEvent, 0, 0});
    entries.push_back({owner, halfEvent, 0, 1});
    entries.push_back({owner, stopEvent, 0, 2});
}

// Sets both counts, unlike CAudioStatic, which adds to them; they are zero when GetCaps fails.
HRESULT CAudioStreamBuffer::GetMemoryUsage(DWORD* softwareBytes, DWORD* hardwareBytes)
{
    *softwareBytes = 0;
    *hardwareBytes = 0;
    DSBCAPS caps{};
    caps.dwSize = sizeof(caps);
    const HRESULT hr = buffer->GetCaps(&caps);
    if (FAILED(hr))
        return hr;
    if (caps.dwFlags & DSBCAPS_LOCHARDWARE)
        *hardwareBytes = caps.dwBufferBytes;
    else if (caps.dwFlags & DSBCAPS_LOCSOFTWARE)
        *softwareBytes = caps.dwBufferBytes;
    return S_OK;
}
