/*
 * Translates Direct3D blend, compare, addressing and colour values into their GL forms, keeping no
 * state; values without a case of their own fall to a default.
 */
#include "gl_state.h"

namespace ddraw {

GLenum BlendFactor(DWORD blend, bool targetHasAlpha)
{
    // Colour formats without alpha are still stored as RGBA8, so the alpha GL would read from the
    // target need not be 1; constant factors keep it out of the blend.
    if (!targetHasAlpha) {
        // Destination alpha 1: DESTALPHA is one, INVDESTALPHA zero, SRCALPHASAT min(As, 0) zero.
        if (blend == D3DBLEND_DESTALPHA)
            return GL_ONE;
        if (blend == D3DBLEND_INVDESTALPHA || blend == D3DBLEND_SRCALPHASAT)
            return GL_ZERO;
    }
    switch (blend) {
    case D3DBLEND_ZERO:
        return GL_ZERO;
    case D3DBLEND_SRCCOLOR:
        return GL_SRC_COLOR;
    case D3DBLEND_INVSRCCOLOR:
        return GL_ONE_MINUS_SRC_COLOR;
    case D3DBLEND_SRCALPHA:
        return GL_SRC_ALPHA;
    case D3DBLEND_INVSRCALPHA:
        return GL_ONE_MINUS_SRC_ALPHA;
    case D3DBLEND_DESTALPHA:
        return GL_DST_ALPHA;
    case D3DBLEND_INVDESTALPHA:
        return GL_ONE_MINUS_DST_ALPHA;
    case D3DBLEND_DESTCOLOR:
        return GL_DST_COLOR;
    case D3DBLEND_INVDESTCOLOR:
        return GL_ONE_MINUS_DST_COLOR;
    case D3DBLEND_SRCALPHASAT:
        return GL_SRC_ALPHA_SATURATE;
    // D3DBLEND_ONE lands here, along with any value not listed.
    default:
        return GL_ONE;
    }
}

GLenum CompareFunc(DWORD func)
{
    switch (func) {
    case D3DCMP_NEVER:
        return GL_NEVER;
    case D3DCMP_LESS:
        return GL_LESS;
    case D3DCMP_EQUAL:
        return GL_EQUAL;
    case D3DCMP_LESSEQUAL:
        return GL_LEQUAL;
    case D3DCMP_GREATER:
        return GL_GREATER;
    case D3DCMP_NOTEQUAL:
        return GL_NOTEQUAL;
    case D3DCMP_GREATEREQUAL:
        return GL_GEQUAL;
    // Covers D3DCMP_ALWAYS and unknown values, including 0: the test then passes everything.
    default:
        return GL_ALWAYS;
    }
}

GLenum Wrap(DWORD address)
{
    switch (address) {
    case D3DTADDRESS_MIRROR:
        return GL_MIRRORED_REPEAT;
    case D3DTADDRESS_CLAMP:
        return GL_CLAMP_TO_EDGE;
    case D3DTADDRESS_BORDER:
        return GL_CLAMP_TO_BORDER;
    // D3DTADDRESS_WRAP and unknown values repeat the texture.
    default:
        return GL_REPEAT;
    }
}

// The packed order is alpha, red, green, blue from the top byte down, while the output is red,
// green, blue, alpha: 0x80FF0000 gives 1, 0, 0 and about 0.502.
void ColorToFloats(D3DCOLOR c, float out[4])
{
    out[0] = float((c >> 16) & 0xFF) / 255.0f;
    out[1] = float((c >> 8) & 0xFF) / 255.0f;
    out[2] = float(c & 0xFF) / 255.0f;
    out[3] = float(c >> 24) / 255.0f;
}

} // namespace ddraw
