// The vegetation pictures the scene objects grow, sway and turn: the autumn lake's nine foliage
// crowns in their summer and autumn colours with the maps their leaves grow and fall by, and the
// mountain lake's meadow grass in summer and autumn.
#pragma once

#include "Picture.h"

#include <vector>

namespace assetgen {

// "01/leaves01.dds" .. "01/leaves09.dds" (summer), "01/leaves01a.dds" .. (the same crowns in
// autumn), "01/leaves01_.dds" .. "01/leaves04_.dds" (growth maps), "01/leaves01_a.dds" ..
// "01/leaves04_a.dds" (the order the leaves fall in).
std::vector<Picture> PaintAutumnLakeFoliage(int clump);  // 0..8: one crown in both colourings
std::vector<Picture> PaintAutumnLakeLeafMaps();
// "02/grass_summer.dds" and "02/grass_autumn.dds".
std::vector<Picture> PaintMeadowGrass();

} // namespace assetgen
