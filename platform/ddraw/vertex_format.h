// The layout of a flexible vertex format: where each part of a vertex lies.
#pragma once

#include <platform/d3dtypes.h>

namespace ddraw {

// Byte offsets of a vertex's parts, -1 where it has none.
struct VertexLayout {
    int stride = 0;
    int position = 0;
    int positionSize = 3; // 4 for pre-transformed vertices (x, y, z, rhw)
    int diffuse = -1;
    int specular = -1;
    int texCoords = 0;
    int texCoord = -1; // offset of the first set; each set is two floats
};

// False for a format the device cannot draw.
bool Layout(DWORD format, VertexLayout& layout);

} // namespace ddraw
