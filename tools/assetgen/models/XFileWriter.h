// Writes a bird as a text .X model file in the form the model reader needs: one top frame that
// holds the skinned mesh (positions, normals, texture coordinates, one textured material, the
// skin header and one SkinWeights per bone) and the bone frames below it; then one AnimationSet
// per motion whose Animations hold rotation, scale and position keys first and the frame
// reference after them, with times in ticks of 1/4800 s.
#pragma once

#include <assetgen/models/BirdModel.h>

#include <string>

namespace assetgen {

std::string WriteXText(const BirdModel& bird);

} // namespace assetgen
