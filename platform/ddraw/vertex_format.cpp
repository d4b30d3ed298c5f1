/*
 * Turns the flag bits of a vertex format into byte offsets by walking the parts in the order they
 * lie in memory and adding up their sizes.
 */
#include "vertex_format.h"

#include "fixed_function.h"

namespace ddraw {

namespace {
constexpr DWORD kKnownFormatBits = D3DFVF_POSITION_MASK | D3DFVF_NORMAL | D3DFVF_RESERVED1 | D3DFVF_DIFFUSE |
                                   D3DFVF_SPECULAR | D3DFVF_TEXCOUNT_MASK;
}

bool Layout(DWORD format, VertexLayout& layout)
{
    // A bit outside the known set is refused, because the offsets below would not count its bytes.
    if (format & ~kKnownFormatBits)
        return false;
    const DWORD position = format & D3DFVF_POSITION_MASK;
    if (position != D3DFVF_XYZ && position != D3DFVF_XYZRHW)
        return false;
    layout = VertexLayout{};
    layout.positionSize = position == D3DFVF_XYZRHW ? 4 : 3;
    int at = layout.positionSize * 4;
    if (format & D3DFVF_NORMAL)
        at += 12;
    if (format & D3DFVF_RESERVED1)
        at += 4;
    if (format & D3DFVF_DIFFUSE) {
        layout.diffuse = at;
        at += 4;
    }
    if (format & D3DFVF_SPECULAR) {
        layout.specular = at;
        at += 4;
    }
    layout.texCoords = int((format & D3DFVF_TEXCOUNT_MASK) >> D3DFVF_TEXCOUNT_SHIFT);
    if (layout.texCoords > kMaxTexCoords)
        return false;
    if (layout.texCoords)
        layout.texCoord = at;
    // With D3DFVF_XYZRHW, diffuse, specular and one texture set, the position fills 16 bytes,
    // diffuse lies at 16, specular at 20, the set at 24, and the stride is 32.
    at += 8 * layout.texCoords;
    layout.stride = at;
    return true;
}

} // namespace ddraw
