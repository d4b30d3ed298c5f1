// Pictures of a bird model in poses of each of its animation sets, drawn by a small software
// rasteriser from what the real model code hands the device (the skinned vertices, the world
// matrices and the texture of each draw).
#pragma once

#include "BirdPlacement.h"

#include <cstdint>
#include <string>
#include <vector>

struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
};

// A sheet with one row per set: four poses across its length, each seen from the side, from three
// quarters above and from below ahead. assets is the folder that holds the model and its texture.
bool DrawModelSheet(const std::string& assets, const BirdPlacement& bird, Picture& sheet);
