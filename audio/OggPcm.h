// What every kind of sound shares when it decodes: the buffer format, the buffer flags, one
// decoding step, and a buffer decoded whole.
#pragma once

#include <audio/OggMemorySource.h>

#include <platform/dsound.h>

// PCM, control of pan, volume and position notifications, mixed in software (0x1C8).
constexpr DWORD kSoundBufferFlags = DSBCAPS_CTRLPAN | DSBCAPS_CTRLVOLUME | DSBCAPS_CTRLPOSITIONNOTIFY | DSBCAPS_LOCSOFTWARE;

// PCM, the stream's channels and rate, 16 bits per sample.
WAVEFORMATEX OggPcmFormat(const vorbis_info& info);

// One ov_read of at most 4,096 bytes (little-endian, 16-bit, signed) into destination: the
// bytes decoded, or 0 at the end of the data. A hole in the stream is stepped over; a damaged
// stream ends there, so the caller never goes backwards nor loops without end.
DWORD ReadOggPcm(OggVorbis_File& vorbis, BYTE* destination, DWORD room);

// Decodes the whole Ogg data into a new buffer with flags; null when the data is no Ogg
// Vorbis stream or the buffer cannot be made.
IDirectSoundBuffer* DecodeOggSound(IDirectSound* dsound, const BYTE* data, DWORD size, DWORD flags);
