// One event the audio thread waits on for a sound.
#pragma once

#include <platform/win32_types.h>

#include <cstdint>

class CAudio;

struct AudioWaitEntry {
    CAudio* owner;
    HANDLE event;
    std::int32_t copyIndex;  // the copy of a static sound; 0 for a stream
    std::int32_t kind;       // 0 the stop of a static copy; a stream's 0 wrap, 1 half, 2 stop
};
