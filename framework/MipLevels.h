// How many levels the texture manager asks of a mip chain.
#pragma once

#include <platform/d3d.h>

#include <cstdint>

// The levels of a chain of this size: halved (integer division) while either side is above 2, so
// 256 x 256 asks for 7 levels (down to 4 x 4), 4 x 4 for 1, and 2 x 2 or smaller for 0, which
// DirectDraw makes as the top level alone (a chain of one level, as the surface reports).
constexpr DWORD MipLevelCount(std::int32_t width, std::int32_t height)
{
    DWORD levels = 0;
    while (width > 2 || height > 2) {
        ++levels;
        width /= 2;
        height /= 2;
    }
    return levels;
}
