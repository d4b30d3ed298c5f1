// Ogg Vorbis data held in memory, read by vorbisfile through four callbacks with the
// semantics of the standard stream functions.
#pragma once

#include <platform/win32_types.h>

#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

#include <cstddef>
#include <cstdint>

struct OggMemorySource {
    const BYTE* start;
    const BYTE* current;
    DWORD size;
};

// Copies up to size x count bytes from the read position; returns the bytes copied (0 at or
// past the end).
size_t OggMemoryRead(void* destination, size_t size, size_t count, void* source);
// Origin 0 from the start, 1 from the read position, 2 from the end; 0, or -1 for a position
// outside the data (the read position then stays).
int OggMemorySeek(void* source, ogg_int64_t offset, int origin);
// Puts the read position back to the start.
int OggMemoryClose(void* source);
long OggMemoryTell(void* source);

// Opens vorbis on source (no initial bytes); vorbisfile's result, negative for data that is no
// Ogg Vorbis stream.
int OpenOggMemory(OggMemorySource& source, OggVorbis_File& vorbis);
