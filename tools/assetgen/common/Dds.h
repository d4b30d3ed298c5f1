// Writes 8-bit RGBA pictures as uncompressed A8R8G8B8 DDS files, the alpha format every texture
// load of the saver decodes (plain 2D, one level: the texture manager builds the mip chain).
#pragma once

#include <cstdint>
#include <vector>

namespace assetgen {

// rgba holds width * height pixels, 4 bytes each (red, green, blue, alpha), rows from the top.
// Write the result with WriteFile.
std::vector<std::uint8_t> EncodeDds(int width, int height, const std::vector<std::uint8_t>& rgba);

} // namespace assetgen
