// Anti-aliased drawing in screen space on a canvas: tapered strokes (branches, reeds, blades),
// ellipses and noise-edged blobs (crowns, bushes, snow), each painted with a coverage so that
// edges stay soft at every canvas resolution.
#pragma once

#include "Canvas.h"

#include <cstdint>

namespace assetgen {

// A stroke from (x0, y0) with radius r0 to (x1, y1) with radius r1, round ends.
void FillStroke(Canvas& canvas, float x0, float y0, float r0, float x1, float y1, float r1, Color color,
                float alpha = 1.0f);

// An ellipse with a soft edge of the given width in screen units.
void FillEllipse(Canvas& canvas, float cx, float cy, float rx, float ry, Color color, float alpha = 1.0f,
                 float soft = 1.0f);

// An ellipse whose edge is broken by noise (amount 0..1 of the radius), shaded by a light from
// the upper left (light 0..1) and textured by fine noise: a tree crown, a bush, a lump of snow.
void FillBlob(Canvas& canvas, float cx, float cy, float rx, float ry, Color color, std::uint32_t seed,
              float roughness, float light, float alpha = 1.0f);

} // namespace assetgen
