// Direct3D state values in OpenGL terms.
#pragma once

#include "gl.h"

#include <platform/d3dtypes.h>

namespace ddraw {

// A blend factor; a render target without alpha (X8R8G8B8, R5G6B5) reads its alpha as 1, as
// Direct3D does, whatever the fourth byte its GL storage holds.
GLenum BlendFactor(DWORD blend, bool targetHasAlpha);
GLenum CompareFunc(DWORD func);
GLenum Wrap(DWORD address);
// An ARGB colour as red, green, blue, alpha from 0 to 1.
void ColorToFloats(D3DCOLOR c, float out[4]);

} // namespace ddraw
