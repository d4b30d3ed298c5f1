/*
 * Lets vorbisfile read a block of memory as if it were a file: OpenOggMemory registers the
 * callbacks, which share the read position kept in OggMemorySource.
 */
#include <audio/OggMemorySource.h>

#include <algorithm>
#include <cstring>

size_t OggMemoryRead(void* destination, size_t size, size_t count, void* source)
{
    auto* s = static_cast<OggMemorySource*>(source);
    const BYTE* end = s->start + s->size;
    if (s->current >= end || size == 0)
        return 0;
    // With 10 bytes left, size 4 and count 100, the count is capped at 10 / 4 + 1 = 3; that makes
    // 12 bytes, of which the 10 available are copied.
    const size_t left = static_cast<size_t>(end - s->current);
    // size x count cannot overflow past what is left: count is capped first.
    const size_t bytes = std::min(left, std::min(count, left / size + 1) * size);
    std::memcpy(destination, s->current, bytes);
    s->current += bytes;
    return bytes;
}

int OggMemorySeek(void* source, ogg_int64_t offset, int origin)
{
    auto* s = static_cast<OggMemorySource*>(source);
    const ogg_int64_t size = s->size;
    // For 100 bytes, origins 0 and 1 reach positions 0 to 99, while origin 2 also reaches 100, the
    // end itself.
    switch (origin) {
    case 0:
        if (offset < 0 || offset >= size)
            return -1;
        s->current = s->start + offset;
        return 0;
    case 1: {
        const ogg_int64_t position = (s->current - s->start) + offset;
        if (position < 0 || position >= size)
            return -1;
        s->current = s->start + position;
        return 0;
    }
    case 2:
        // vorbisfile asks for offset 0 to learn the length; a position before the start is
        // refused rather than pointing outside the data.
        if (offset > 0 || -offset > size)
            return -1;
        s->current = s->start + size + offset;
        return 0;
    default:
        return -1;
    }
}

int OggMemoryClose(void* source)
{
    auto* s = static_cast<OggMemorySource*>(source);
    // The data is not owned here, so closing frees nothing.
    s->current = s->start;
    return 0;
}

long OggMemoryTell(void* source)
{
    auto* s = static_cast<OggMemorySource*>(source);
    return static_cast<long>(s->current - s->start);
}

int OpenOggMemory(OggMemorySource& source, OggVorbis_File& vorbis)
{
    const ov_callbacks callbacks{OggMemoryRead, OggMemorySeek, OggMemoryClose, OggMemoryTell};
    // vorbis keeps the address of source, which must therefore stay in place until ov_clear.
    return ov_open_callbacks(&source, &vorbis, nullptr, 0, callbacks);
}
