/*
 * Computes the sky in closed form for one screen point, then fills a canvas with it and lays
 * noise-shaped cloud on top. Callers of SkyAt alone get gradient and glow without cloud.
 */
#include "Sky.h"

#include "Noise.h"

#include <cmath>

namespace assetgen {

Color SkyAt(const SkyLook& look, float sx, float sy, float horizonY)
{
    // Points below the horizon clamp to 1 and keep the horizon colour.
    const float t = Clamp01(sy / horizonY);
    Color c = Mix(look.zenith, look.horizon, std::pow(t, 1.6f));
    const float dx = (sx - look.sunX) / 1024.0f, dy = (sy - look.sunY) / 768.0f;
    // At a distance of 341 across, a third of 1024, the glow falls to about 37 percent.
    const float glow = look.glow * std::exp(-(dx * dx + dy * dy) * 9.0f);
    return Mix(c, look.sun, Clamp01(glow));
}

void PaintSky(Canvas& canvas, const SkyLook& look, float horizonY, std::uint32_t seed)
{
    canvas.Fill([&](float sx, float sy, float* out) {
        Color c = SkyAt(look, sx, sy, horizonY);
        // Streaks of high cloud, stretched sideways, thinning toward the horizon.
        const float n = Fbm(sx * 0.004f, sy * 0.016f, seed, 5);
        const float veil = look.veil * SmoothStep(0.05f, 0.6f, n) * (0.4f + 0.6f * (1 - Clamp01(sy / horizonY)));
        c = Mix(c, look.veilColor, Clamp01(veil));
        out[0] = c.r, out[1] = c.g, out[2] = c.b, out[3] = 0;
    });
}

} // namespace assetgen
