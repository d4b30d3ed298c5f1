// Direct3D state values in OpenGL terms.
#pragma once

#include "gl.h"

#include <platform/d3dtypes.h>

namespace ddraw {

GLenum BlendFactor(DWORD blend);
GLenum CompareFunc(DWORD func);
GLenum Wrap(DWORD address);
// An ARGB colour as red, green, blue, alpha from 0 to 1.
void ColorToFloats(D3DCOLOR c, float out[4]);

} // namespace ddraw
