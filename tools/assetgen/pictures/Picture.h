// One finished picture of the archive: its path inside the archive, its pixels and the file
// format it is written in.
#pragma once

#include "Canvas.h"

#include <cstdint>
#include <string>
#include <vector>

namespace assetgen {

struct Picture {
    enum Format { kJpeg, kDds };
    std::string path;  // "01/bg_winter.jpg"
    Format format = kDds;
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
    float shownAspect = 1;  // width to height of the rectangle it is drawn over
};

// A photograph: film grain over the canvas, written as JPEG.
Picture Photo(const std::string& path, const Canvas& canvas, std::uint32_t seed, float grain = 2.2f);
// An alpha picture: the colour of the painted pixels spread into the transparent ones first, so
// that filtering at the soft edges finds no dark fringe; written as DDS.
Picture AlphaPicture(const std::string& path, Canvas canvas);

// The shape of the screen rectangle a canvas covers.
float AspectOf(const Canvas& canvas);

// Colours of the transparent pixels from their painted neighbours.
void BleedColour(Canvas& canvas);

} // namespace assetgen
