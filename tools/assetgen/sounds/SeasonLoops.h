// The season loops: a seamless bed of outdoor sound for each season, built round a circle so
// that the static sound loops without a click. Water lapping and wind under all of them; reeds
// and birdsong in spring, insects in summer, rustling leaves and gusts in autumn, a cold wind and
// creaking ice in winter.
#pragma once

#include <assetgen/sounds/Music.h>

namespace assetgen {

Stereo SeasonLoop(Season season);

} // namespace assetgen
