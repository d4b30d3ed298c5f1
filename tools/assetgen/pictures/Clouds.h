// Cloud pictures that tile in both directions (they scroll under a fixed mask), one look per
// season: summer cumulus, soft spring cumulus, heavy autumn overcast, pale winter stratus.
#pragma once

#include "LakeScene.h"
#include "Picture.h"

#include <string>

namespace assetgen {

Picture PaintClouds(const std::string& path, Season season, std::uint32_t seed);

} // namespace assetgen
