// Writes 8-bit RGBA pictures as uncompressed A8R8G8B8 DDS files, the alpha format every texture
// load of the saver decodes: plain 2D pictures with the top level only (the texture manager builds
// the mip chain), and the bird atlases with their whole mip chain.
#pragma once

#include <cstdint>
#include <vector>

namespace assetgen {

// rgba holds width * height pixels, 4 bytes each (red, green, blue, alpha), rows from the top.
// Write the result with WriteFile.
std::vector<std::uint8_t> EncodeDds(int width, int height, const std::vector<std::uint8_t>& rgba);

// A square picture of size * size pixels with every mip level down to 1 x 1, each level the
// rounded 2 x 2 average of the one above.
std::vector<std::uint8_t> EncodeDdsWithMips(int size, const std::vector<std::uint8_t>& rgba);

} // namespace assetgen
