// The pictures every scene loads beside its own: the empty picture, the grass growth map, the
// falling leaves, the snowflake, the ripple pattern of the water, the wake trail and the spray;
// and the water ring of the rain.
#pragma once

#include "Picture.h"

#include <vector>

namespace assetgen {

std::vector<Picture> PaintCommonPictures();
Picture PaintRing();  // "01/ring.jpg"

} // namespace assetgen
