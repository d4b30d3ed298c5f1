// Drawing a decoded picture's pixels into the native window behind a paint DC.
#pragma once

#include "jpeg_picture.h"

#include <platform/win32_types.h>

namespace oleimage {

// The part of the picture that the source rectangle (in picture pixels, fractional, y down)
// names, stretched into the pixel rectangle x, y, width, height of the DC's window and clipped
// to the window. E_INVALIDARG for a DC that is no window's paint DC; E_FAIL when the window
// has no native window to draw into.
HRESULT RenderPixels(HDC dc, const PicturePixels& picture, LONG x, LONG y, LONG width, LONG height, double sourceX,
                     double sourceY, double sourceWidth, double sourceHeight);

} // namespace oleimage
