// The sky of a view: a gradient from the zenith to the horizon, the glow around the sun and thin
// high clouds, painted with alpha 0 so that the clouds' stencil finds it.
#pragma once

#include "Canvas.h"

#include <cstdint>

namespace assetgen {

struct SkyLook {
    Color zenith;
    Color horizon;
    Color sun;               // colour of the glow
    float sunX = 200, sunY = 120;
    float glow = 0.3f;       // strength of the glow
    float veil = 0.2f;       // high thin cloud
    Color veilColor{1, 1, 1};
};

void PaintSky(Canvas& canvas, const SkyLook& look, float horizonY, std::uint32_t seed);

// The colour of the sky at a screen point, for atmospheric perspective: distant land fades
// toward it.
Color SkyAt(const SkyLook& look, float sx, float sy, float horizonY);

} // namespace assetgen
