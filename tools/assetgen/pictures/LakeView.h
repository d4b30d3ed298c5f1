// The pictures that every lake scene derives from its far view and its foreground, so that they
// line up by construction: the background with its water, the reflection mirrored at the
// waterline, the stencil of the land in front of or beside the water, the mask of the sky that the
// clouds scroll in, and the ice over exactly the water.
#pragma once

#include "Canvas.h"
#include "LakeScene.h"

namespace assetgen {

// What lies beyond the water: the distant view, the shore standing at the water, and both
// together (alpha 0 on the sky, 1 on land).
struct FarView {
    Canvas distant, shore, combined;
};
FarView PaintFarView(const LakeScene& scene, Season season, int width, int height, ScreenRect rect = {});

// The water rectangle and the clouds rectangle of a scene, in screen space.
ScreenRect WaterRect(const LakeScene& scene);
ScreenRect CloudsRect(const LakeScene& scene);

// How much of a screen point is water behind the foreground (0 on land, 1 on open water): below
// the waterline, or below the horizon where the far view holds no land.
float WaterCover(const LakeScene& scene, const Canvas& far, float sx, float sy, float pixelY);

// The mirrored view over the water rectangle: the shore reflected at the waterline of each
// column, the distant land at its base and the sky at the horizon, darker, softer and broken by ripples, mixed with the colour seen into the water.
Canvas PaintReflection(const LakeScene& scene, Season season, const FarView& far, int width, int height);

// The far view with the reflection as its water and the foreground over both.
Canvas ComposeBackground(const LakeScene& scene, const Canvas& far, const Canvas& reflection, const Canvas& near);

// Alpha 1 where the water strip must not draw (land and foreground), 0 on the water.
Canvas PaintWaterStencil(const LakeScene& scene, int width, int height);
// Alpha 1 where the sky shows, fading toward the horizon.
Canvas PaintCloudsStencil(const LakeScene& scene, int width, int height);

// The frozen lake: ice and snow over exactly the water, with the far shore's shadow in it.
Canvas PaintIce(const LakeScene& scene, const Canvas& winterFar, int width, int height);
// Where the ice forms first: strong along the shores, broken by noise.
Canvas PaintIceGrowth(const LakeScene& scene, int width, int height);
// The water rectangle of the winter background with the lake frozen: the ice over the water
// under the foreground, opaque.
Canvas PaintFrozenLake(const LakeScene& scene, const Canvas& winterFar, int width, int height);

} // namespace assetgen
