// Writes 8-bit RGBA pictures as uncompressed A8R8G8B8 DDS files, the alpha format every texture
// load of the saver decodes (plain 2D, one level: the texture manager builds the mip chain).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace assetgen {

// rgba holds width * height pixels, 4 bytes each (red, green, blue, alpha), rows from the top.
std::vector<std::uint8_t> EncodeDds(int width, int height, const std::vector<std::uint8_t>& rgba);

// False when the size does not match the pixels or the file cannot be written.
bool WriteDds(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba);

} // namespace assetgen
