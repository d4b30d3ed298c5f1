/*
 * Rasterises soft-edged shapes: each function walks the pixels of a clipped box, maps them back to
 * screen units and turns the distance from the shape's edge into coverage, which is multiplied by
 * alpha and handed to Canvas::Blend. Softness is measured with the larger of the two pixel sizes,
 * because a canvas may have different scales across and down.
 */
#include "Paint.h"

#include "Noise.h"

#include <algorithm>
#include <cmath>

namespace assetgen {
namespace {

// The pixel box of a screen rectangle on the canvas, clipped.
struct PixelBox {
    // Both corners are inclusive. A shape wholly off the canvas ends up with x1 < x0 or y1 < y0,
    // so the loops over it do not run.
    int x0, y0, x1, y1;
};
PixelBox BoxOf(const Canvas& canvas, float left, float top, float right, float bottom)
{
    PixelBox box;
    // Rounding goes outward with a pixel to spare, so that soft rims are not cut off.
    box.x0 = std::max(0, static_cast<int>(std::floor(canvas.PixelX(left))) - 1);
    box.y0 = std::max(0, static_cast<int>(std::floor(canvas.PixelY(top))) - 1);
    box.x1 = std::min(canvas.Width() - 1, static_cast<int>(std::ceil(canvas.PixelX(right))) + 1);
    box.y1 = std::min(canvas.Height() - 1, static_cast<int>(std::ceil(canvas.PixelY(bottom))) + 1);
    return box;
}

} // namespace

void FillStroke(Canvas& canvas, float x0, float y0, float r0, float x1, float y1, float r1, Color color, float alpha)
{
    const float pad = std::max(r0, r1) + 2 * std::max(canvas.ScaleX(), canvas.ScaleY());
    const PixelBox box = BoxOf(canvas, std::min(x0, x1) - pad, std::min(y0, y1) - pad, std::max(x0, x1) + pad,
                               std::max(y0, y1) + pad);
    const float dx = x1 - x0, dy = y1 - y0;
    // The lower bound keeps the division below finite when both ends coincide; t is then 0 and the
    // stroke becomes a dot of radius r0.
    const float length2 = std::max(dx * dx + dy * dy, 1e-6f);
    // One pixel of softness, at least the pixel size, so thin twigs fade instead of breaking up.
    const float pixel = std::max(canvas.ScaleX(), canvas.ScaleY());
    for (int py = box.y0; py <= box.y1; ++py) {
        const float sy = canvas.ScreenY(py);
        for (int px = box.x0; px <= box.x1; ++px) {
            const float sx = canvas.ScreenX(px);
            // Position of the nearest point on the axis, 0 at the start and 1 at the end. Clamping
            // it is what makes the ends round.
            const float t = std::clamp(((sx - x0) * dx + (sy - y0) * dy) / length2, 0.0f, 1.0f);
            const float ex = x0 + dx * t - sx, ey = y0 + dy * t - sy;
            const float d = std::sqrt(ex * ex + ey * ey);
            const float r = r0 + (r1 - r0) * t;
            // A stroke thinner than a pixel keeps its weight as a fainter line.
            const float width = std::max(r, pixel * 0.5f);
            // With a pixel of 1 and r = 0.1, width is 0.5, so a pixel on the axis gets 1 from the
            // first factor and 0.2 from the second.
            const float cover = Clamp01((width - d) / pixel + 0.5f) * std::min(1.0f, r / (pixel * 0.5f));
            if (cover > 0)
                canvas.Blend(px, py, color, cover * alpha);
        }
    }
}

void FillEllipse(Canvas& canvas, float cx, float cy, float rx, float ry, Color color, float alpha, float soft)
{
    const float pixel = std::max(canvas.ScaleX(), canvas.ScaleY());
    // Below one pixel the edge would turn jagged, and a softness of 0 would divide by zero.
    soft = std::max(soft, pixel);
    const PixelBox box = BoxOf(canvas, cx - rx - soft, cy - ry - soft, cx + rx + soft, cy + ry + soft);
    const float r = std::min(rx, ry);
    for (int py = box.y0; py <= box.y1; ++py) {
        const float ny = (canvas.ScreenY(py) - cy) / ry;
        for (int px = box.x0; px <= box.x1; ++px) {
            const float nx = (canvas.ScreenX(px) - cx) / rx;
            // Exact for a circle; along the longer axis it comes out too small: with radii 10 and
            // 5, a point 2 units outside the long end counts as 1.
            const float d = (std::sqrt(nx * nx + ny * ny) - 1.0f) * r;  // about the distance to the edge
            // Coverage is one half on the edge itself, full half a softness inside and zero half a
            // softness outside.
            const float cover = Clamp01(0.5f - d / soft);
            if (cover > 0)
                canvas.Blend(px, py, color, cover * alpha);
        }
    }
}

void FillBlob(Canvas& canvas, float cx, float cy, float rx, float ry, Color color, std::uint32_t seed,
              float roughness, float light, float alpha)
{
    const float pixel = std::max(canvas.ScaleX(), canvas.ScaleY());
    // The box leaves 0.4 of a radius for bulges, so roughness times the noise has to stay below
    // that for the whole outline to fit.
    const PixelBox box = BoxOf(canvas, cx - rx * 1.4f, cy - ry * 1.4f, cx + rx * 1.4f, cy + ry * 1.4f);
    const float r = std::min(rx, ry);
    // The noise is sampled at screen positions, so moving a blob changes its outline even with the
    // same seed.
    const float scale = 3.0f / r;  // edge noise features per radius
    for (int py = box.y0; py <= box.y1; ++py) {
        const float sy = canvas.ScreenY(py);
        const float ny = (sy - cy) / ry;
        for (int px = box.x0; px <= box.x1; ++px) {
            const float sx = canvas.ScreenX(px);
            const float nx = (sx - cx) / rx;
            const float edge = 1.0f + roughness * Fbm(sx * scale, sy * scale, seed, 4);
            const float d = (std::sqrt(nx * nx + ny * ny) - edge) * r;
            const float cover = Clamp01(0.5f - d / pixel);
            if (cover <= 0)
                continue;
            // Lit from the upper left, darker toward the lower right and the bottom, with leaf texture.
            const float shade = 1.0f + light * (-0.35f * nx - 0.45f * ny) +
                                0.18f * Fbm(sx * 0.35f, sy * 0.35f, seed + 17, 3);
            // The floor keeps the lower right rim from going black: at nx = ny = 0.9 with light 1,
            // shade is 0.28 before the texture is added.
            canvas.Blend(px, py, Scale(color, std::max(0.2f, shade)), cover * alpha);
        }
    }
}

} // namespace assetgen
