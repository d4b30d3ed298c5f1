// The colour of an alpha value a (0 .. 1): int(a x 255) in the top byte, red, green and blue 0.
#pragma once

#include <platform/d3dtypes.h>

inline D3DCOLOR AlphaColor(double a) { return static_cast<D3DCOLOR>(static_cast<int>(a * 255.0)) << 24; }
