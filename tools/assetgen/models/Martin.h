// The sand martin of the scene's flock: a small swallow-like bird, brown above and white below
// with a brown breast band, long pointed wings and a shallow forked tail, in flight only.
#pragma once

#include <assetgen/models/BirdModel.h>
#include <assetgen/models/BirdTexture.h>

namespace assetgen {

std::vector<Plumage> MartinPlumage();
// The model drawn at scale s with its head along model +x.
BirdModel MartinModel(float scale, const std::string& texture);

} // namespace assetgen
